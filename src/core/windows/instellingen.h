#pragma once
// The options window "Opties instellen": station role, speed unit, print
// font, size and weight, the print layout of a result-list line, the exchange
// file options and the basketing data. It edits a copy of the options;
// "Klaar / OK" stores them and asks for a restart, "Annuleren" discards them.

#include "core/options.h"
#include "core/windows/qorwindow.h"
#include "platform/grid.h"

class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace qor {

class GridView;

class instellingen : public QorDialog {
    Q_OBJECT
public:
    explicit instellingen(QWidget *parent = nullptr);

    const Opties &opties() const { return m_opties; }
    Grid &layoutgrid() { return m_layout; }
    // The number of print positions counted from the layout (-1: not counted).
    int printposities() const { return m_posities; }

    // Layout rows addressed by number by the result lists.
    static constexpr int kRijen = 26;
    static constexpr int kRingnummerRij = 12;
    static constexpr int kSnelheidRij = 15;

protected:
    // Enter in a text box goes on to the next box, and from the last to
    // "Klaar / OK", as the options are typed top to bottom.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void bouw();
    void toon();
    void klaar();
    void annuleren();
    void layoutbewerkt(int row, int col);
    // Row 12 (year and ring number) ticked with a width other than 13 or 16.
    bool ringbreedteFout() const;
    int telposities() const;
    void paginacontrole();
    QRadioButton *optie(const QString &name, const QString &caption, QWidget *parent, int x, int y);
    QCheckBox *vink(const QString &name, const QString &caption, QWidget *parent, int x, int y, int w = 560);
    QLineEdit *tekst(const QString &name, const QString &label, QWidget *parent, int x, int y, int w = 120);

    Opties m_opties;
    // The text boxes in the order Enter goes through them.
    QList<QLineEdit *> m_velden;
    QPushButton *m_klaar = nullptr;
    Grid m_layout;
    GridView *m_layoutview = nullptr;
    int m_posities = -1;
    bool m_laden = true;
    // The ring row as last accepted: a width the window refuses is put back.
    QString m_ringbreedte;
    CellCheck m_ringvink = CellCheck::None;
    // "layout.grd" when it could not be read at opening: it is not saved over.
    QString m_layoutOnleesbaar;
};

// The menu command "Opties instellen": opens the master stores, shows the
// window, and restarts the program after "Klaar / OK".
void optiesinstellen(QWidget *parent);
// The file of the print layout of a result-list line.
QString layoutpad();

} // namespace qor
