#pragma once
// What the read-out windows of the clocks share: the port box, "Start
// inlezen klok" and "Annuleren", the progress bar, the busy state in which
// Escape or "Annuleren" stops the read under way, the list of races a clock
// holds, and storing what was read as the basketing data (task 1) or the
// arrival data (task 2) of the open race. Each make adds its dialogue with
// the clock and the checks of what it read.

#include "core/windows/qorwindow.h"

#include <QList>
#include <QRect>

#include <array>
#include <functional>
#include <memory>

class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace qor {
class Grid;
class GridView;
struct Inkorftabellen;
struct Lichttabellen;
} // namespace qor

namespace qor::clocks {

class Verbinding;

// The status after a read that stopped, and the head of its message.
inline const QString kAfgebroken = QStringLiteral("Inlezen klok is afgebroken; er is niets opgeslagen.");
// The status after a read whose storing a store refused half-way: the
// message said what is not stored.
inline const QString kNietGeheel = QStringLiteral("Inlezen klok is niet geheel gelukt; zie de melding.");

class Leesvenster : public QorDialog {
    Q_OBJECT
public:
    ~Leesvenster() override;
    // True when the clock's data went into the stores.
    bool ingelezen() const { return m_ingelezen; }
    // The window's status or prompt line, and the race number where the
    // make asks for one, as the opening window fills them in.
    void setStatus(const QString &tekst);
    void setVluchtnummer(const QString &tekst);

protected:
    // The read-out for the open race: `taak` 1 basketing (the basketing
    // window's tables), 2 arrivals (the arrivals window's tables).
    Leesvenster(const QString &naam, int taak, QWidget *parent);

    // Escape or the close box during a read cancels the read first.
    void reject() override;
    // "Annuleren": stops the read under way, or closes the window as a read
    // that was broken off.
    virtual void annuleren();
    virtual void start() = 0;
    // A race of the list chosen (a click, or Enter on it).
    virtual void kiezen(int rij);

    // The port box "Frame1": the label `labeltekst` and the box `naam` that
    // edits the program-wide port number `poort`. With `labelbreedte` the
    // label and the box (`vakbreedte` wide) stand side by side in it;
    // without, the caller lays them out.
    QGroupBox *poortvak(qint16 &poort, const char *naam, const QString &labeltekst, QLabel **label = nullptr,
                        int labelbreedte = 0, int vakbreedte = 0);
    // The buttons "Start inlezen klok" and "Annuleren" under their names, at
    // `plekStart` and `plekAnnuleren` when given.
    void startknoppen(const char *startnaam, const char *annuleer, const QRect &plekStart = QRect(),
                      const QRect &plekAnnuleren = QRect());

    // The window of a clock read one race at a time, top down: the port box
    // `frame` (its label `poortlabel` beside the box), "Vluchtnummer: " with
    // the box "Text1" holding `vluchtnr`, the buttons side by side, the
    // progress bar and the status line "StatusBar". The number typed is kept
    // in `vluchtnr` when the window closes. Gives the race number's label.
    QLabel *vluchtIndeling(QGroupBox *frame, QLabel *poortlabel, int &vluchtnr);

    struct Kolom {
        const char *kop;
        int breedte;
    };
    // The list of races "Flexvluchten" at `plek`: number, race and basketing date.
    void vluchtenlijst(const std::array<Kolom, 3> &kolommen, const QRect &plek);
    // The races in the list, at least five rows.
    void vluchtenTonen(const QList<std::array<QString, 3>> &vluchten);
    // The line "Label1" over the list of races, on `achtergrond`, that says
    // what to do next.
    QLabel *keuzeregel(const QString &achtergrond, const QRect &plek);
    // After a read: the races into the list. With races a beep, the line
    // asks for one and the list has the focus on the first; without, the
    // line says the clock held none. True when there are races to choose.
    bool vluchtenGelezen(const QList<std::array<QString, 3>> &vluchten);

    // One dialogue with the clock on the serial port, the window busy while
    // `stappen` runs; the progress bar follows it and is empty again after.
    // `stappen` gives true when the dialogue did what it should. A failed
    // one has said why in one message (a time-out and the step it broke
    // together), the status line then says `afgebroken` (or that the read
    // stopped and nothing was stored) and the window is ready to try again.
    bool verbinden(const std::function<bool(Verbinding &)> &stappen, const QString &afgebroken = {});
    // The read stopped: the status line says so (the line over the list back
    // to its colour), and "Start inlezen klok" has the focus.
    void afgebrokenTonen(const QString &tekst = {});
    void bezig(bool aan);

    // Task 1: the basketing tables, the member's row chosen in them.
    Inkorftabellen &inkorftabellen(const QString &lidnr);
    // After a stored basketing: the pool sheet of the member; false (and
    // said) when it could not be written.
    bool poulestaatBijwerken(const QString &lidnr);
    // Task 2: the member's clocks and pigeons shown in the arrivals tables.
    void klokkenTonen(Lichttabellen &t, const QString &lidnr);
    // The read is stored: the window closes.
    void gelezen();

    int m_taak;
    QLineEdit *m_poort = nullptr;
    QLineEdit *m_vlucht = nullptr;   // the race number, where the make asks for one
    int *m_vluchtnr = nullptr;       // where the race number is kept
    QLabel *m_status = nullptr;      // the status or prompt line
    QString m_statuskleur;           // the line's own colour, where it has one
    QPushButton *m_start = nullptr;
    QPushButton *m_annuleren = nullptr;
    QProgressBar *m_voortgang = nullptr;
    std::unique_ptr<Grid> m_vluchten;
    GridView *m_view = nullptr;
    QList<QWidget *> m_ookUit;   // a make's own controls, off while busy too
    bool m_bezig = false;
    bool m_afbreken = false;
    bool m_ingelezen = false;
};

} // namespace qor::clocks
