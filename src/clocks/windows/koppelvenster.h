#pragma once
// What the coupling windows of the clocks that keep their coupling table in
// the clock share: the member list with its station filter, the chosen
// member's loft rings and their chip rings, the port box, a progress bar and
// a status line, and the printed coupling table. Each window adds its own
// commands.

#include "core/windows/qorwindow.h"

#include <QList>

#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace qor {
class Grid;
class GridView;
} // namespace qor

namespace qor::clocks {

class Verbinding;

// A question with OK and Cancel; true for OK.
bool okAnnuleren(const QString &tekst, const QString &titel);

class Koppelvenster : public QorDialog {
    Q_OBJECT
public:
    Grid &koppeltabel() { return *m_flexhok; }
    ~Koppelvenster() override;

protected:
    // `gridnamen`: the names of the member and ring grids; `poort`: the
    // program-wide port number the port box edits.
    Koppelvenster(const QString &naam, Grid &flexlid, const QStringList &gridnamen, qint16 &poort,
                  const QString &status, QWidget *parent);
    // Lays the window out with the window's own buttons on the right;
    // `poortlabel` heads the port box.
    void opbouwen(const QList<QPushButton *> &knoppen,
                  const QString &poortlabel = QStringLiteral("Nr. communicatie-poort: "));

    bool eventFilter(QObject *o, QEvent *e) override;
    void reject() override;

    QString lidnr() const;
    int gekoppeld() const;
    // The member's loft rings into the ring grid; `markeren` as when the
    // member list is left: the count in the status line, sorted when coupled.
    int vullen(const QString &lid, bool markeren);
    void toonRingen(const QString &lid);   // after a read: the rings and their counts
    void bezig(bool aan);
    void instellen(Verbinding &v);
    int poortnummer() const;
    // Prints the member's coupling table, a new page before every
    // `nieuweBladzijde`-th ring line; the progress bar follows the lines.
    void printen(const QString &document, int nieuweBladzijde = 50);

    Grid &m_flexlid;
    std::unique_ptr<Grid> m_flexhok;
    GridView *m_leden = nullptr;
    GridView *m_ringen = nullptr;
    QCheckBox *m_filter = nullptr;
    QLineEdit *m_poort = nullptr;
    QProgressBar *m_voortgang = nullptr;
    QLabel *m_status = nullptr;
    QList<QPushButton *> m_knoppen;
    bool m_bezig = false;
    bool m_afbreken = false;

private:
    void filteren(bool aan);
};

} // namespace qor::clocks
