#pragma once
// One run of a random sequence on a window (support_willekeurig.h): the
// steps taken from a timer, every message answered, the checks after every
// step.

#include "support_willekeurig.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>

class QMessageBox;

namespace qor {
class GridView;
}

namespace qortest::willekeurig {

class Loper : public QObject {
public:
    Loper(Proefvenster &venster, QList<Stap> stappen);

    // Runs the steps; the empty text when every check held, else what failed
    // (and mislukt() the step after which it did).
    QString draai();
    int mislukt() const { return m_mislukt; }
    int gezet() const { return m_gedaan; }
    // How often a step closed the window and it was opened again.
    int heropend() const { return m_heropend; }
    QStringList verslag() const { return m_verslag; }

protected:
    bool eventFilter(QObject *object, QEvent *event) override;

private:
    // A window that waits for the user above the one under test (which may
    // be modal itself).
    QWidget *modaal() const;
    // Where the keys of a step go: the window, or a part of it shown modally.
    QWidget *doelvenster() const;
    // The parts of the window shown modally (each waits in the step that
    // opened it).
    int deelvensters() const;
    void fout(const QString &tekst);
    // What a failure that stops the run shows of the window: open or not,
    // what is on top, the focus, the current cell.
    QString toestand() const;
    // Every key and click goes out from a timer of its own: a step that opens
    // a window waiting for the user keeps its timer busy, and Qt fires no
    // timer again while its own call is still running; this one then drives
    // that window from within.
    void straks(std::function<void()> f);
    void tik();
    // Closes what is still open once the sequence has ended, so that every
    // waiting window returns.
    void afsluiten();
    void beantwoord(QMessageBox *box, quint8 a);
    bool getoetst(const qor::GridView *v) const;
    void doe(const Stap &s);
    void controleren();
    // A stop now: the disk read from outside against what the window shows
    // as stored (`open`), or showed when it closed. False when it failed.
    bool stopControleren(bool open);
    // The window closed by the user: the checks of what its closing stored,
    // then the window opened again, or the end of the sequence.
    void gesloten();
    void volgen();
    // A key typed on a table went into the current cell, or a message said why not.
    void toetsGebleven(qor::GridView *v, QChar teken);

    Proefvenster &m_v;
    QList<Stap> m_stappen;
    QPointer<QWidget> m_venster;
    QTimer m_timer;
    QElapsedTimer m_klok;
    static constexpr qint64 tijdslimiet = 120000;   // ms for one run
    int m_index = 0;
    int m_gedaan = 0;   // steps taken (a closed window may end the sequence early)
    int m_diepte = 0;   // steps still being handled (a window they opened waits)
    int m_mislukt = -1;
    int m_heropend = 0;
    int m_berichten = 0;
    int m_sluitpogingen = 0;
    bool m_berichtGezien = false;
    bool m_bezig = false;
    int m_wacht = 0;   // calls of straks() not yet run
    bool m_klaar = false;
    bool m_naSluiten = false;   // the checks after the closing are done
    bool m_heropenen = false;   // the window is being opened again
    QString m_fout;
    QStringList m_verslag;
    QStringList m_vorigeSchijf;
    QStringList m_laatsteScherm;
    // A window that stores at once: what it showed as it closed.
    QStringList m_sluitScherm;
    // The step that took m_laatsteScherm came while another was on its way:
    // what that one changes shows only once it is done.
    bool m_schermVoorlopig = false;
    struct {
        QPointer<qor::GridView> tabel;
        QChar teken;
    } m_voor;
};

} // namespace qortest::willekeurig
