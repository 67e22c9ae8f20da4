#pragma once
// The options window "Opties instellen": station role, speed unit, print
// font, size and weight, the print layout of a result-list line, the exchange
// file options and the basketing data. A value confirmed (Enter in a box, a
// tick, a choice, a layout cell) is stored at once; "Klaar / OK" stores the
// rest and restarts the program when anything changed, "Annuleren" puts back
// what was stored at opening.

#include "core/options.h"
#include "core/windows/qorwindow.h"
#include "platform/grid.h"

#include <QHash>

#include <optional>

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

public slots:
    // Escape and the close box: typed values not confirmed are asked about;
    // what was stored at once stays stored, without the restart of "Klaar /
    // OK".
    void reject() override;

private:
    void bouw();
    void toon();
    void klaar();
    void annuleren();
    // The options as the window shows them; `bevestigd`: a text box typed in
    // and not confirmed counts with what it held when last confirmed.
    Opties uitVenster(bool bevestigd) const;
    // A number box holds a whole number within its bounds; anything else is
    // refused with a message and the box shows its last accepted value.
    bool getalAanvaarden(QLineEdit *veld);
    // Stores what the user confirmed (the settings and the layout) at once;
    // a failure is said. False when something was not stored.
    bool bevestigdBewaren();
    // After a confirmation: stored, and no longer counted as typed work
    // unless a box still holds typing not confirmed.
    void naBevestiging();
    bool getyptNietBevestigd() const;
    // Puts the settings file and the layout back as they were at opening,
    // when this opening stored anything.
    bool openingTerugzetten();
    bool layoutGewijzigd() const;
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
    // At opening: the options shown, the layout, and the two files' bytes
    // (no value: the file was not there).
    Opties m_bijOpenen;
    Grid m_layoutBijOpenen;
    std::optional<QByteArray> m_iniBijOpenen;
    std::optional<QByteArray> m_layoutbestandBijOpenen;
    bool m_iniGeschreven = false;      // this opening wrote the settings file
    bool m_layoutGeschreven = false;   // this opening wrote the layout file
    Opties m_bewaard;                  // the options as last stored
    // A text box's text when last confirmed (or shown at opening).
    QHash<const QLineEdit *, QString> m_bevestigd;
};

// The menu command "Opties instellen": opens the master stores, shows the
// window, and restarts the program after "Klaar / OK".
void optiesinstellen(QWidget *parent);
// The file of the print layout of a result-list line.
QString layoutpad();

} // namespace qor
