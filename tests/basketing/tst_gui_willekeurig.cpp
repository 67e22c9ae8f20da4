// The guard of the race-day tables: the basketing window (pigeon table, pool
// rows, the member pool sheet) and the arrivals window (clock table, pigeon
// table, the control-data box) driven by a long seeded random sequence of
// what users do: digits, letters, Enter, Tab, Escape, End, arrows, F2, clicks
// and double clicks on any cell, ticks, and an answer chosen by the seed
// (Ja, Nee, Enter, Escape) to every message that shows. After every step:
// the window is alive; every value in the race stores passes the check the
// window applies to it; no pigeon without its sheet; no two pigeons with one
// key; a key typed shows in the cell shown as current, or a message was shown.
// A failure prints the seed and the shortest sequence that still fails.
//
// QOR_WILLEKEURIG_ZAAD=<seed> and QOR_WILLEKEURIG_STAPPEN=<n> run one other
// seed, for instance to replay a failure found elsewhere.

#include "basketing/koppelingen.h"
#include "coresupport.h"
#include "support_basketing.h"

#include "basketing/arrivals.h"
#include "basketing/clocks.h"
#include "basketing/poolentry.h"
#include "basketing/tasktables.h"
#include "basketing/windows/poulen.h"
#include "basketing/windows/prijzen.h"
#include "basketing/windows/voorinput.h"
#include "core/globals.h"
#include "core/records.h"
#include "core/recordstore.h"
#include "core/shared.h"
#include "core/startup.h"
#include "platform/grid.h"
#include "platform/values.h"
#include "platform/windows/dialogs.h"
#include "platform/windows/gridview.h"
#include "race_setup/racedata.h"
#include "race_setup/raceopening.h"
#include "race_setup/taskstart.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <random>

using namespace qor;

namespace {

const QString Jansen = QStringLiteral("12340001");
const QString Pieters = QStringLiteral("12340002");

enum class Soort { Cijfer, Letter, Enter, Tab, Escape, End, Links, Rechts, Op, Neer, F2, Spatie, Klik, Dubbelklik, Vink, Knop };

// One thing the user does. The numbers pick, when the step is taken, the
// key, the table, the cell or the button among what the window shows then;
// the answers are those given to the messages the step brings up, in turn.
struct Stap {
    int nr = 0;   // its place in the seed's sequence
    Soort soort = Soort::Enter;
    quint32 a = 0, b = 0, c = 0;
    std::array<quint8, 3> antwoorden{};
};

enum Antwoord : quint8 { Ja, Nee, Enter, Escape };

// The steps of a seed: mostly typing, now and then a click, a tick or a button.
QList<Stap> reeks(quint32 zaad, int aantal, bool vinken)
{
    std::mt19937 rng(zaad);
    QList<Stap> uit;
    for (int i = 0; i < aantal; ++i) {
        Stap s;
        s.nr = i;
        const quint32 r = rng() % 100;
        s.soort = r < 38   ? Soort::Cijfer
                  : r < 41 ? Soort::Letter
                  : r < 53 ? Soort::Enter
                  : r < 58 ? Soort::Tab
                  : r < 63 ? Soort::Escape
                  : r < 65 ? Soort::End
                  : r < 67 ? Soort::Links
                  : r < 69 ? Soort::Rechts
                  : r < 71 ? Soort::Op
                  : r < 73 ? Soort::Neer
                  : r < 75 ? Soort::F2
                  : r < 76 ? Soort::Spatie
                  : r < 89 ? Soort::Klik
                  : r < 94 ? Soort::Dubbelklik
                  : r < 97 ? (vinken ? Soort::Vink : Soort::Klik)
                           : Soort::Knop;
        s.a = rng();
        s.b = rng();
        s.c = rng();
        for (quint8 &x : s.antwoorden)
            x = quint8(rng() % 4);
        uit << s;
    }
    return uit;
}

// The kind of a failure: its text without the numbers and quoted values, so
// that shrinking keeps to the fault found and does not wander to another.
QString soort(QString fout)
{
    static const QRegularExpression waarden(QStringLiteral("'[^']*'|\"[^\"]*\"|\\d+"));
    return fout.remove(waarden).simplified();
}

const char *antwoordnaam(quint8 a)
{
    static const char *const namen[] = {"Ja", "Nee", "Enter", "Escape"};
    return namen[a % 4];
}

// The window under test, its tables of interest and its buttons.
struct Opzet {
    QWidget *venster = nullptr;
    QStringList tabellen;     // typing tables whose keys are checked
    QStringList knoppen;      // buttons the user presses on race day
    QStringList vinkjes;      // check boxes ticked
    std::function<QStringList()> winkelfouten;   // what the stores hold that the window refuses
    std::function<void()> winkelsOpenen;         // the race stores again, once the window closed them
};

class Loper : public QObject {
public:
    Loper(QList<Stap> stappen, Opzet opzet) : m_stappen(std::move(stappen)), m_opzet(std::move(opzet))
    {
        m_timer.setInterval(0);
        connect(&m_timer, &QTimer::timeout, this, [this] { tik(); });
    }

    // Runs the steps; the empty text when every check held, else what failed
    // (and m_mislukt the step after which it did).
    QString draai()
    {
        m_timer.start();
        QElapsedTimer klok;
        klok.start();
        while (!m_klaar && klok.elapsed() < 120000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        m_timer.stop();
        if (!m_klaar && m_fout.isEmpty())
            fout(QStringLiteral("de reeks liep niet af binnen twee minuten"));
        if (m_fout.isEmpty() && !m_opzet.venster->isVisible()) {
            // What closing the window left in the stores.
            m_opzet.winkelsOpenen();
            for (const QString &f : m_opzet.winkelfouten()) {
                fout(f);
                break;
            }
        }
        return m_fout;
    }
    int mislukt() const { return m_mislukt; }
    int gezet() const { return m_index; }
    QStringList verslag() const { return m_verslag; }

private:
    // A window that waits for the user above the one under test (that one
    // may be modal itself).
    QWidget *modaal() const
    {
        QWidget *m = QApplication::activeModalWidget();
        return m && m != m_opzet.venster ? m : nullptr;
    }

    QWidget *doelvenster() const
    {
        QWidget *m = modaal();
        return m && !qobject_cast<QMessageBox *>(m) ? m : m_opzet.venster;
    }

    void fout(const QString &tekst)
    {
        if (!m_fout.isEmpty())
            return;
        m_fout = tekst;
        m_mislukt = m_index;
    }

    // Every key and click goes out from a timer of its own: a step that opens
    // a window waiting for the user keeps its timer busy, and Qt fires no
    // timer again while its own call is still running; this one then drives
    // that window from within.
    void straks(std::function<void()> f)
    {
        m_wacht = true;
        QTimer::singleShot(0, this, [this, f = std::move(f)] {
            m_wacht = false;
            f();
        });
    }

    void tik()
    {
        if (m_bezig || m_wacht)
            return;
        // A message box: the answer of the step that brought it up.
        if (auto *box = qobject_cast<QMessageBox *>(modaal())) {
            if (!box->isVisible())
                return;
            m_berichtGezien = true;
            ++m_berichten;
            if (m_berichten > 40) {
                fout(QStringLiteral("berichten zonder einde: ") + box->text());
                QPointer<QMessageBox> b = box;
                straks([b] {
                    if (b)
                        QTest::keyClick(b, Qt::Key_Return);
                });
                return;
            }
            const quint8 a = m_fout.isEmpty() && m_index > 0
                                 ? m_stappen.at(m_index - 1).antwoorden[size_t((m_berichten - 1) % 3)]
                                 : quint8(Enter);
            m_verslag << QStringLiteral("    bericht \"%1\": %2")
                             .arg(box->text().simplified().left(90), QString::fromLatin1(antwoordnaam(a)));
            QPointer<QMessageBox> b = box;
            straks([this, b, a] {
                if (b && b->isVisible())
                    beantwoord(b, m_berichten > 6 ? quint8(Enter) : a);
            });
            return;
        }
        if (QWidget *m = modaal(); m && !qobject_cast<Poulen *>(m)) {
            // Any other question (a number asked): Enter or Escape, by the seed.
            const quint8 a = m_index > 0 ? m_stappen.at(m_index - 1).antwoorden[0] : quint8(Enter);
            m_berichtGezien = true;
            m_verslag << QStringLiteral("    vraag \"%1\": %2").arg(m->windowTitle(),
                                                                   QString::fromLatin1(antwoordnaam(a)));
            QPointer<QWidget> doel = m->focusWidget() ? m->focusWidget() : m;
            straks([doel, a] {
                if (doel)
                    QTest::keyClick(doel, a == Escape ? Qt::Key_Escape : Qt::Key_Return);
            });
            return;
        }
        m_bezig = true;
        if (m_index > 0 && m_fout.isEmpty())
            controleren();
        m_bezig = false;
        if (!m_fout.isEmpty() || m_index >= m_stappen.size()) {
            afsluiten();
            return;
        }
        const Stap s = m_stappen.at(m_index++);
        m_berichten = 0;
        m_berichtGezien = false;
        m_bezig = false;
        straks([this, s] { doe(s); });
    }

    // Closes what is still open once the sequence has ended, so that every
    // waiting window returns.
    void afsluiten()
    {
        QWidget *m = modaal();
        if (m && ++m_sluitpogingen < 50) {
            QPointer<QWidget> doel = m->focusWidget() ? m->focusWidget() : m;
            const Qt::Key k = m_sluitpogingen % 2 ? Qt::Key_Escape : Qt::Key_Return;
            straks([doel, k] {
                if (doel)
                    QTest::keyClick(doel, k);
            });
            return;
        }
        m_klaar = true;
    }

    void beantwoord(QMessageBox *box, quint8 a)
    {
        if (a == Ja || a == Nee) {
            const QString tekst = a == Ja ? QStringLiteral("Ja") : QStringLiteral("Nee");
            for (QPushButton *b : box->findChildren<QPushButton *>())
                if (QString(b->text()).remove(QLatin1Char('&')) == tekst) {
                    QTest::mouseClick(b, Qt::LeftButton);
                    return;
                }
            a = Enter;   // a box without that button: the key a user then presses
        }
        QWidget *doel = box->focusWidget() ? box->focusWidget() : box;
        QTest::keyClick(doel, a == Escape ? Qt::Key_Escape : Qt::Key_Return);
    }

    static QList<GridView *> tabellen(QWidget *w)
    {
        QList<GridView *> uit;
        for (GridView *v : w->findChildren<GridView *>())
            if (v->isVisible() && v->model() && v->model()->rowCount() > 0)
                uit << v;
        return uit;
    }

    static QModelIndex cel(GridView *v, quint32 b, quint32 c)
    {
        QList<int> kolommen;
        for (int k = 0; k < v->model()->columnCount(); ++k)
            if (!v->isColumnHidden(k) && v->columnWidth(k) > 0)
                kolommen << k;
        QList<int> rijen;
        for (int r = 0; r < v->model()->rowCount(); ++r)
            if (!v->isRowHidden(r))
                rijen << r;
        if (kolommen.isEmpty() || rijen.isEmpty())
            return {};
        return v->model()->index(rijen.at(int(b % quint32(rijen.size()))),
                                 kolommen.at(int(c % quint32(kolommen.size()))));
    }

    static QString celnaam(GridView *v, const QModelIndex &i)
    {
        const QString kop = v->model()->headerData(i.column(), Qt::Horizontal, Qt::DisplayRole).toString().simplified();
        return QStringLiteral("%1(rij %2, \"%3\")").arg(v->objectName()).arg(v->gridModel()->toGridRow(i.row())).arg(kop);
    }

    // The table that has the focus, directly or through its open editor.
    static GridView *focustabel()
    {
        for (QWidget *f = QApplication::focusWidget(); f; f = f->parentWidget())
            if (auto *v = qobject_cast<GridView *>(f))
                return v;
        return nullptr;
    }

    void doe(const Stap &s)
    {
        QWidget *w = doelvenster();
        QWidget *focus = QApplication::focusWidget();
        if (!focus || !w->isAncestorOf(focus))
            focus = w;
        m_voor = {};
        const auto toets = [&](Qt::Key k, const QString &naam, char teken = 0) {
            m_verslag << naam;
            if (teken) {
                m_voor.tabel = focustabel();
                m_voor.teken = QLatin1Char(teken);
                QTest::keyClick(focus, teken);
            } else {
                QTest::keyClick(focus, k);
            }
        };
        switch (s.soort) {
        case Soort::Cijfer: {
            const char c = char('0' + s.a % 10);
            toets(Qt::Key_0, QStringLiteral("'%1'").arg(QLatin1Char(c)), c);
            break;
        }
        case Soort::Letter: {
            const char c = "JNMVAXjn"[s.a % 8];
            toets(Qt::Key_A, QStringLiteral("'%1'").arg(QLatin1Char(c)), c);
            break;
        }
        case Soort::Enter: toets(Qt::Key_Return, QStringLiteral("Enter")); break;
        case Soort::Tab: toets(Qt::Key_Tab, QStringLiteral("Tab")); break;
        case Soort::Escape: toets(Qt::Key_Escape, QStringLiteral("Escape")); break;
        case Soort::End: toets(Qt::Key_End, QStringLiteral("End")); break;
        case Soort::Links: toets(Qt::Key_Left, QStringLiteral("Left")); break;
        case Soort::Rechts: toets(Qt::Key_Right, QStringLiteral("Right")); break;
        case Soort::Op: toets(Qt::Key_Up, QStringLiteral("Up")); break;
        case Soort::Neer: toets(Qt::Key_Down, QStringLiteral("Down")); break;
        case Soort::F2: toets(Qt::Key_F2, QStringLiteral("F2")); break;
        case Soort::Spatie: toets(Qt::Key_Space, QStringLiteral("Space")); break;
        case Soort::Klik:
        case Soort::Dubbelklik: {
            const QList<GridView *> ts = tabellen(w);
            if (ts.isEmpty()) {
                m_verslag << QStringLiteral("(geen tabel)");
                break;
            }
            GridView *v = ts.at(int(s.a % quint32(ts.size())));
            const QModelIndex i = cel(v, s.b, s.c);
            if (!i.isValid())
                break;
            v->scrollTo(i);
            const QPoint p = v->visualRect(i).center();
            const bool dubbel = s.soort == Soort::Dubbelklik;
            m_verslag << (dubbel ? QStringLiteral("dubbelklik ") : QStringLiteral("klik ")) + celnaam(v, i);
            if (dubbel)
                QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, p);
            else
                QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, p);
            break;
        }
        case Soort::Vink: {
            QList<QCheckBox *> vakjes;
            for (const QString &n : m_opzet.vinkjes)
                if (auto *c = w->findChild<QCheckBox *>(n); c && c->isVisible() && c->isEnabled())
                    vakjes << c;
            if (vakjes.isEmpty())
                break;
            QCheckBox *c = vakjes.at(int(s.a % quint32(vakjes.size())));
            m_verslag << QStringLiteral("vink \"%1\"").arg(c->text());
            QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(8, c->height() / 2));
            break;
        }
        case Soort::Knop: {
            QList<QPushButton *> knoppen;
            for (QPushButton *b : w->findChildren<QPushButton *>())
                if (b->isVisible() && b->isEnabled() && m_opzet.knoppen.contains(b->text()))
                    knoppen << b;
            if (knoppen.isEmpty())
                break;
            QPushButton *b = knoppen.at(int(s.a % quint32(knoppen.size())));
            m_verslag << QStringLiteral("knop \"%1\"").arg(b->text());
            QTest::mouseClick(b, Qt::LeftButton);
            break;
        }
        }
    }

    void controleren()
    {
        if (!m_opzet.venster->isVisible()) {
            // Closed by the user (Escape, answered "Ja"): the program starts
            // anew, the sequence ends here.
            if (!modaal()) {
                m_verslag << QStringLiteral("    (venster gesloten)");
                m_index = int(m_stappen.size());
            }
            return;
        }
        for (const QString &f : m_opzet.winkelfouten()) {
            fout(f);
            return;
        }
        GridView *v = focustabel();
        if (v && m_opzet.tabellen.contains(v->objectName())) {
            // The cell shown as current is the one the keys go to: one cell
            // highlighted at most, the current one, and an open editor on it.
            const QModelIndexList gekozen = v->selectionModel() ? v->selectionModel()->selectedIndexes() : QModelIndexList();
            if (v->selectionBehavior() == QAbstractItemView::SelectItems
                && (gekozen.size() > 1 || (gekozen.size() == 1 && gekozen.first() != v->currentIndex())))
            {
                QStringList namen;
                for (const QModelIndex &i : gekozen)
                    namen << celnaam(v, i);
                return fout(QStringLiteral("%1: gemarkeerd %2, de huidige cel is %3")
                                .arg(v->objectName(), namen.join(QStringLiteral(", ")), celnaam(v, v->currentIndex())));
            }
            QWidget *f = QApplication::focusWidget();
            if (f && f != v && v->isAncestorOf(f) && v->currentIndex().isValid()
                && !v->visualRect(v->currentIndex()).contains(f->geometry().center()))
                return fout(QStringLiteral("%1: de cel in bewerking is niet de huidige %2")
                                .arg(v->objectName(), celnaam(v, v->currentIndex())));
        }
        if (m_voor.tabel && m_opzet.tabellen.contains(m_voor.tabel->objectName()) && !m_berichtGezien)
            toetsGebleven(m_voor.tabel, m_voor.teken);
    }

    // A key typed on a table went into the current cell, or a message said why not.
    void toetsGebleven(GridView *v, QChar teken)
    {
        if (modaal() || focustabel() != v)
            return;   // the key took the user elsewhere: it was no typing
        const QModelIndex i = v->currentIndex();
        if (!i.isValid())
            return;
        if (auto *e = qobject_cast<QLineEdit *>(QApplication::focusWidget()); e && v->isAncestorOf(e)) {
            if (e->text().contains(teken) || e->text().size() >= e->maxLength() || !e->inputMask().isEmpty())
                return;
            QString t = e->text() + teken;
            int pos = int(t.size());
            if (e->validator() && e->validator()->validate(t, pos) == QValidator::Invalid)
                return;
            return fout(QStringLiteral("%1: '%2' getypt, niet in de geopende cel %3")
                            .arg(v->objectName(), teken, celnaam(v, i)));
        }
        if (QApplication::focusWidget() != v)
            return;   // another editor (a date-time box, a choice) took it
        if (v->model()->data(i).toString().contains(teken, Qt::CaseInsensitive))
            return;
        // Nothing open and nothing shown: it is lost when the cell could have
        // taken it. Asking the table to open the cell tells.
        if (!(v->model()->flags(i) & Qt::ItemIsEditable))
            return;
        if (v->bezigMetBewerken())
            return fout(QStringLiteral("%1: '%2' getypt op %3: de tabel staat in bewerking zonder open cel")
                            .arg(v->objectName(), teken, celnaam(v, i)));
        v->edit(i);
        if (v->bezigMetBewerken())
            fout(QStringLiteral("%1: '%2' getypt op %3: nergens te zien, geen bericht (tabel %4bewerkbaar, toetsen %5)")
                     .arg(v->objectName(), teken, celnaam(v, i), v->grid()->editable() ? "" : "niet ")
                     .arg(int(v->editTriggers())));
    }

    QList<Stap> m_stappen;
    Opzet m_opzet;
    QTimer m_timer;
    int m_index = 0;
    int m_mislukt = -1;
    int m_berichten = 0;
    int m_sluitpogingen = 0;
    bool m_berichtGezien = false;
    bool m_bezig = false;
    bool m_wacht = false;
    bool m_klaar = false;
    QString m_fout;
    QStringList m_verslag;
    struct {
        GridView *tabel = nullptr;
        QChar teken;
    } m_voor;
};

} // namespace

class TestGuiWillekeurig : public QObject {
    Q_OBJECT
private slots:
    void basketingByRandomKeys_data();
    void basketingByRandomKeys();
    void arrivalsByRandomKeys_data();
    void arrivalsByRandomKeys();
    void shortestSequencesFound_data();
    void shortestSequencesFound();

private:
    enum class Venster { Inkorven, Aankomsten };
    // Runs `aantal` steps of `zaad` from a fresh race; on a failure shrinks the
    // sequence and fails the test with the seed and the shortest sequence.
    void beproeven(Venster venster, quint32 zaad, int aantal);
    QString eenmaal(Venster venster, const QList<Stap> &stappen, int *mislukt, QStringList *verslag);
    void winkelsOpenen();
    void opzetten(Venster venster);
    QWidget *openInkorven();
    QWidget *openAankomsten();
    void afbreken();
    static QStringList inkorffouten(bool vensterOpen);
    static QStringList aankomstfouten();

    std::unique_ptr<qortest::ProgramFolder> m_folder;
    std::unique_ptr<Voorinput> m_inkorven;
    std::unique_ptr<Prijzen> m_aankomsten;
    RestartSeam m_seam;
    QString m_winkelpad[3];
    int m_gezet = 0;   // steps taken by the last run (a closed window ends it)
};

namespace {

void seeds()
{
    QTest::addColumn<quint32>("zaad");
    QTest::addColumn<int>("aantal");
    if (const QByteArray z = qgetenv("QOR_WILLEKEURIG_ZAAD"); !z.isEmpty()) {
        const int n = qEnvironmentVariableIsSet("QOR_WILLEKEURIG_STAPPEN") ? qEnvironmentVariableIntValue("QOR_WILLEKEURIG_STAPPEN") : 600;
        QTest::newRow(z.constData()) << quint32(z.toUInt()) << n;
        return;
    }
    for (const quint32 z : {1u, 2u, 3u, 4u, 5u, 6u})
        QTest::newRow(qPrintable(QStringLiteral("zaad %1").arg(z))) << z << 500;
}

} // namespace

void TestGuiWillekeurig::basketingByRandomKeys_data()
{
    seeds();
}

void TestGuiWillekeurig::basketingByRandomKeys()
{
    QFETCH(quint32, zaad);
    QFETCH(int, aantal);
    beproeven(Venster::Inkorven, zaad, aantal);
}

void TestGuiWillekeurig::arrivalsByRandomKeys_data()
{
    seeds();
}

void TestGuiWillekeurig::arrivalsByRandomKeys()
{
    QFETCH(quint32, zaad);
    QFETCH(int, aantal);
    beproeven(Venster::Aankomsten, zaad, aantal);
}

// The shortest sequences this test found, replayed as they were: the steps
// of a seed by their place in its sequence.
void TestGuiWillekeurig::shortestSequencesFound_data()
{
    QTest::addColumn<bool>("aankomsten");
    QTest::addColumn<quint32>("zaad");
    QTest::addColumn<QList<int>>("nummers");
    QTest::addColumn<QString>("open");   // a fault found and not mended yet: what it does
    // '0' Enter '5' ("Er is nog geen inleg ingevoerd!": Nee), a click on the
    // ring table, Enter: the ring was stored as a pigeon without a stake.
    QTest::newRow("ring table without a stake") << false << 2u << QList<int>{39, 40, 55, 56, 57} << QString();
    // Clicks on the station table and the pool rows: a cell left highlighted
    // beside the current one.
    QTest::newRow("one cell shown current") << false << 2u << QList<int>{15, 16, 21, 22, 24, 25, 26} << QString();
    // Down on the pool rows: the level highlighted, the cursor on INLEG.
    QTest::newRow("arrow onto a column the window skips") << false << 4u << QList<int>{158} << QString();
    // Escape ("Nee"), Tab onto the pool row's level, '9': the key reached the
    // pool rows before their focus step had made a cell current, and went nowhere.
    QTest::newRow("key on the pool row's level") << false << 6u << QList<int>{142, 145, 147, 148, 149} << QString();
    // A double click on "Dag" of pigeon 4, '5': the key opened "Dag", then the
    // table's focus step moved the cursor to "Get(1)" and the key was gone.
    QTest::newRow("double click on the day") << true << 5u << QList<int>{42, 44, 45, 46, 47} << QString();
    // Enter on the member, Tab ("Er is nog geen inleg ingevoerd!": Nee), '7',
    // a click on the member's "NPO-vernr", a click on the ring table, Tab,
    // Enter: a pigeon was stored for a member with no sheet, stored or in hand.
    QTest::newRow("pigeon stored after a click on the member")
        << false << 8u << QList<int>{4, 5, 10, 11, 14, 16, 18}
        << QString();
    // Enter ("Er is nog geen inleg ingevoerd!": Nee), the member pool sheet
    // by a double click and counts typed there, a ring taken from the ring
    // table with Enter: the pigeon was stored, its sheet only in the table.
    QTest::newRow("pigeon stored before its sheet")
        << false << 111u << QList<int>{35, 36, 45, 46, 47, 48, 65, 66, 67, 68} << QString();
    // A double click on the second sheet row's "Status", '0': the key
    // opened nothing there and went on as a search, moving the cursor to
    // the first row's INLEG, where nothing showed it.
    QTest::newRow("key on a sheet row's status")
        << false << 7040u << QList<int>{72, 73, 74, 75, 76, 77, 78, 79} << QString();
    // The member pool sheet of an organisation without a result-list fee:
    // after the last pool the cursor went to the hidden result-list row,
    // and the keys typed next into a cell out of sight.
    QTest::newRow("last pool of a sheet without result list")
        << false << 7004u << QList<int>{77, 79, 81, 82, 83, 85, 86, 91, 92, 94, 95, 96, 97, 98} << QString();
    // Enter, a click on the second sheet row's "Uitslag" ("Er is nog geen
    // inleg ingevoerd!": Escape), '7': that organisation charges no result
    // list, its headers hid the column clicked, and the key went into it.
    QTest::newRow("click on a fee another organisation charges")
        << false << 7023u << QList<int>{128, 131, 132, 133} << QString();
    // The member pool sheet: a click on the result-list count, '2' '0'
    // typed, a double click on the same cell: its first click confirmed the
    // count and the cursor went on to the first pool, the second opened the
    // result-list count again, an editor away from the cursor.
    QTest::newRow("double click on a refused result-list count")
        << false << 9018u << QList<int>{48, 52, 53, 57, 58, 59} << QString();
    // '5' '1' as the year, Enter, 'V' in the ring, a click on the station
    // table: the letter was read as ring 0 and the pigeon stored with it.
    QTest::newRow("letter as the ring")
        << false << 9140u << QList<int>{0, 1, 2, 3, 4, 10, 11, 12, 13, 14, 15, 16, 19, 20} << QString();
    // "70" refused as the arrival time (Escape), later stored as it stood.
    QTest::newRow("refused arrival time stored later")
        << true << 1u
        << QList<int>{36, 58, 59, 60, 61, 62, 63, 64, 86, 87, 88, 89, 90, 91, 92,
                      99, 100, 101, 105, 106, 107, 111, 112, 113, 117, 118, 119, 120, 121}
        << QString();
    // A click on clock 1's set time, '3', End, a double click on the set
    // time: the set time was entered as the click took the focus, which moved
    // the cursor to the stop, and the double click opened the set time while
    // the stop was current.
    QTest::newRow("double click on the set time being typed") << true << 108u << QList<int>{33, 44, 45, 46} << QString();
    // The control data ticked off and on, the participant chosen again,
    // "Doorgaan", a double click on the loft rings, a tick (the ring went to
    // the new pigeon row), Down: the row was stored under the ring of
    // another pigeon of his, a second pigeon with an existing key.
    QTest::newRow("ring of another pigeon taken from the loft rings")
        << true << 101u << QList<int>{1, 3, 9, 42, 51, 94, 121, 151, 241, 244, 249} << QString();
    // A double click on pigeon 4's "Get(LL)", '9', Down: the row was stored
    // and the cursor moved to the next row with the cell still open.
    QTest::newRow("arrow down out of a cell being typed") << true << 5003u << QList<int>{24, 27, 28} << QString();
    // A second clock, a time typed on pigeon 3 that was never given a clock:
    // stored as an arrival on clock 0.
    QTest::newRow("arrival without a clock") << true << 5076u << QList<int>{7, 8, 71, 72, 73, 74, 75, 76, 79, 80, 81, 82}
                                             << QString();
    // '8' typed on a clock's number, later '8' as a pigeon's control clock:
    // stored, while no clock of his is keyed 08.
    QTest::newRow("clock number typed over")
        << true << 5284u
        << QList<int>{85,  86,  87,  88,  89,  100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112,
                      113, 114, 115, 116, 117, 118, 119, 120, 121, 122, 123, 124, 125, 126, 148, 149, 150, 151,
                      152, 153, 154, 155, 156, 157, 158, 159, 160, 161, 162, 163, 164, 165, 166, 167, 168, 169}
        << QString();
    // Clicks on PIETERS's row (no Enter) while JANSEN's clocks and pigeons
    // were in hand, "Volgende klok": the clock was made for PIETERS, and
    // JANSEN's pigeon stored with it as its control clock.
    QTest::newRow("clock made for the participant clicked, not the one in hand")
        << true << 5071u
        << QList<int>{28,  29,  30,  31,  32,  33,  34,  35,  36,  84,  85,  86,  87,  88,  89,  90,  91,
                      92,  93,  94,  114, 115, 116, 117, 118, 119, 120, 121, 122, 123, 124, 125, 126, 127,
                      128, 129, 139, 140, 141, 142, 143, 144, 145, 146, 147, 148, 149, 150, 151, 152}
        << QString();
    // A refused deviation put back in its cell, then a click on the clock's
    // number: the '6' typed next went nowhere.
    QTest::newRow("click beside a refused deviation")
        << true << 9692u << QList<int>{31, 33, 46, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58} << QString();
}

void TestGuiWillekeurig::shortestSequencesFound()
{
    QFETCH(bool, aankomsten);
    QFETCH(quint32, zaad);
    QFETCH(QList<int>, nummers);
    QFETCH(QString, open);
    const Venster venster = aankomsten ? Venster::Aankomsten : Venster::Inkorven;
    const QList<Stap> alle = reeks(zaad, int(std::ranges::max(nummers)) + 1, aankomsten);
    QList<Stap> stappen;
    for (const int n : nummers)
        stappen << alle.at(n);
    int mislukt = -1;
    QStringList verslag;
    const QString f = eenmaal(venster, stappen, &mislukt, &verslag);
    if (!open.isEmpty())
        QEXPECT_FAIL("", qPrintable(open), Continue);
    QVERIFY2(f.isEmpty(), qPrintable(f + QStringLiteral("\n  ") + verslag.join(QStringLiteral("\n  "))));
}

void TestGuiWillekeurig::beproeven(Venster venster, quint32 zaad, int aantal)
{
    const QList<Stap> alle = reeks(zaad, aantal, venster == Venster::Aankomsten);
    int mislukt = -1;
    QStringList verslag;
    const QString eerste = eenmaal(venster, alle, &mislukt, &verslag);
    qInfo("zaad %u: %d van %d stappen gezet", zaad, m_gezet, aantal);
    if (eerste.isEmpty())
        return;
    // Shrinking: the steps up to the failure, then chunks left out as long as
    // it still fails, smaller and smaller, within a bounded number of runs.
    QList<Stap> kortste = alle.mid(0, mislukt);
    QString laatsteFout = eerste;
    int runs = 0;
    QElapsedTimer klok;
    klok.start();
    const auto zonder = [&](qsizetype van, qsizetype stuk) {
        QList<Stap> poging = kortste;
        poging.remove(van, qMin(stuk, poging.size() - van));
        int m = -1;
        QStringList v;
        ++runs;
        const QString f = eenmaal(venster, poging, &m, &v);
        if (f.isEmpty() || soort(f) != soort(eerste))
            return false;
        kortste = poging.mid(0, m);
        laatsteFout = f;
        return true;
    };
    const auto binnenTijd = [&] { return klok.elapsed() < 90000 && runs < 400; };
    for (qsizetype stuk = qMax<qsizetype>(kortste.size() / 2, 1); stuk > 1 && binnenTijd(); stuk /= 2)
        for (qsizetype van = 0; van < kortste.size() && binnenTijd();)
            if (!zonder(van, stuk))
                van += stuk;
    // Then one step at a time, until no step can go.
    for (bool minder = true; minder && binnenTijd();) {
        minder = false;
        for (qsizetype van = 0; van < kortste.size() && binnenTijd();) {
            if (zonder(van, 1))
                minder = true;
            else
                ++van;
        }
    }
    int m = -1;
    QStringList kort;
    const QString f = eenmaal(venster, kortste, &m, &kort);
    QStringList nummers;
    for (const Stap &st : kortste)
        nummers << QString::number(st.nr);
    QFAIL(qPrintable(QStringLiteral("zaad %1: %2\nkortste reeks (%3 stappen, %4 pogingen), de stappen %5 van het zaad:\n  %6"
                                    "\nfout daarna: %7")
                         .arg(zaad)
                         .arg(eerste)
                         .arg(kortste.size())
                         .arg(runs)
                         .arg(nummers.join(u','), kort.join(QStringLiteral("\n  ")), f.isEmpty() ? laatsteFout : f)));
}

QString TestGuiWillekeurig::eenmaal(Venster venster, const QList<Stap> &stappen, int *mislukt, QStringList *verslag)
{
    opzetten(venster);
    Opzet o;
    if (venster == Venster::Inkorven) {
        o.venster = m_inkorven.get();
        o.tabellen = {QStringLiteral("flexpoul"), QStringLiteral("flexduif"), QStringLiteral("poulstaat")};
        o.knoppen = {QStringLiteral("Volgende deelnemer")};
        o.winkelfouten = [this] { return inkorffouten(m_inkorven && m_inkorven->isVisible()); };
        o.winkelsOpenen = [this] { winkelsOpenen(); };
    } else {
        o.venster = m_aankomsten.get();
        o.tabellen = {QStringLiteral("flexklok"), QStringLiteral("flexduif")};
        o.knoppen = {QStringLiteral("Doorgaan"), QStringLiteral("Volgende klok")};
        o.vinkjes = {QStringLiteral("Check1")};
        o.winkelfouten = &aankomstfouten;
        o.winkelsOpenen = [this] { winkelsOpenen(); };
    }
    QString f;
    {
        Loper loper(stappen, o);
        f = loper.draai();
        *mislukt = loper.mislukt();
        m_gezet = loper.gezet();
        *verslag = loper.verslag();
    }
    afbreken();
    return f;
}

void TestGuiWillekeurig::opzetten(Venster venster)
{
    m_folder = std::make_unique<qortest::ProgramFolder>();
    qortest::freshProgram(*m_folder);
    resetShared();
    resetRaceData();
    resetTaaktabellen();
    setDialogService(nullptr);   // the real message boxes
    m_seam = restartSeam();
    restartSeam().start = [](const QString &, const QStringList &) { return true; };
    restartSeam().quit = [] {};
    basketing::koppelingen().inkorfstaatprinter = [](int, const QString &) {};
    basketing::koppelingen().lichtstaatprinter = [](int, const QString &) { return true; };
    const bool inkorven = venster == Venster::Inkorven;
    qortest::inkorfwedvlucht(inkorven);
    m_winkelpad[0] = racewinkelpad(QStringLiteral("_poulen"));
    m_winkelpad[1] = racewinkelpad(QStringLiteral("_duiven"));
    m_winkelpad[2] = racewinkelpad(QStringLiteral("_klokken"));
    qortest::club(QStringLiteral("1234"), QStringLiteral("DE DUIF"), QStringLiteral("ASSEN"));
    qortest::lid(Jansen, QStringLiteral("JANSEN"), QStringLiteral("1234"));
    qortest::lid(Pieters, QStringLiteral("PIETERS"), QStringLiteral("1234"));
    for (int i = 1; i <= 5; ++i) {
        qortest::hokring(QStringLiteral("24"), QStringLiteral("12345%1").arg(i, 2, 10, QLatin1Char('0')), Jansen);
        qortest::hokring(QStringLiteral("24"), QStringLiteral("12346%1").arg(i, 2, 10, QLatin1Char('0')), Pieters);
    }
    qortest::tweeOrganisaties();
    racedata().aantalkopieen = QStringLiteral("1");
    if (inkorven) {
        qortest::inkorftabellen();
        QVERIFY(openInkorven());
        // The member chosen by typing his number, as on race day.
        auto *lid = m_inkorven->findChild<GridView *>(QStringLiteral("lid"));
        lid->setFocus();
        QTRY_COMPARE(m_inkorven->actieveTabel(), lid);
        QTRY_COMPARE(m_inkorven->achtergrond(lid), m_inkorven->palette().color(QPalette::Window));
        QTest::keyClicks(lid, Jansen);
        QTest::keyClick(lid, Qt::Key_Return);
        QTRY_VERIFY(voorinput().flexpoul.rows() > 1);
        return;
    }
    // Arrivals: a two-day race released Saturday 07:30, the members' sheets
    // and pigeons basketed, control data on.
    qortest::tweedaagseLossing();
    for (const auto &[lidnr, inleg] : {std::pair{Jansen, 4}, std::pair{Pieters, 2}}) {
        RecordStore &p = shared().vspoule;
        p.addNew();
        p.setField(QStringLiteral("Lokaal"), QStringLiteral("1234"));
        p.setField(QStringLiteral("Lid"), lidnr);
        p.setField(QStringLiteral("Org"), QStringLiteral("A01"));
        p.setField(QStringLiteral("OrgLid"), QStringLiteral("A01") + lidnr);
        p.setField(QStringLiteral("Inleg"), inleg);
        QVERIFY(p.update());
        for (int get = 1; get <= inleg; ++get)
            qortest::duif(lidnr, QStringLiteral("24"),
                          QStringLiteral("%1%2").arg(lidnr == Jansen ? "12345" : "12346").arg(get, 2, 10, QLatin1Char('0')),
                          get);
    }
    taaktabellenopmaken(2);
    QVERIFY(openAankomsten());
    if (auto *c = m_aankomsten->findChild<QCheckBox *>(QStringLiteral("Check1")); c && !c->isChecked())
        QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(8, c->height() / 2));
    auto *p = m_aankomsten->findChild<GridView *>(QStringLiteral("flexpoul"));
    p->setFocus();
    QTRY_COMPARE(m_aankomsten->actieveTabel(), p);
    QTest::keyClicks(p, Jansen);
    QTest::keyClick(p, Qt::Key_Return);
    QTRY_VERIFY(qor::prijzen().flexklok.rows() > 1);
}

void TestGuiWillekeurig::winkelsOpenen()
{
    SharedObjects &w = shared();
    RecordStore *winkels[] = {&w.vspoule, &w.duif, &w.klok};
    const RecordDefinition *defs[] = {&PouleRecord(), &DuifRecord(), &KlokRecord()};
    for (int i = 0; i < 3; ++i)
        if (!winkels[i]->isOpen())
            QVERIFY(openStore(*winkels[i], m_winkelpad[i], *defs[i]));
}

QWidget *TestGuiWillekeurig::openInkorven()
{
    m_inkorven = std::make_unique<Voorinput>();
    m_inkorven->voorbereiden(taakvoorbereiden(1));
    m_inkorven->show();
    m_inkorven->activateWindow();
    return QTest::qWaitForWindowActive(m_inkorven.get()) ? m_inkorven.get() : nullptr;
}

QWidget *TestGuiWillekeurig::openAankomsten()
{
    m_aankomsten = std::make_unique<Prijzen>();
    m_aankomsten->voorbereiden(taakvoorbereiden(2));
    m_aankomsten->show();
    m_aankomsten->activateWindow();
    return QTest::qWaitForWindowActive(m_aankomsten.get()) ? m_aankomsten.get() : nullptr;
}

void TestGuiWillekeurig::afbreken()
{
    m_inkorven.reset();
    m_aankomsten.reset();
    basketing::koppelingen().inkorfstaatprinter = {};
    basketing::koppelingen().lichtstaatprinter = {};
    restartSeam() = m_seam;
    setDialogService(nullptr);
    resetShared();
    resetRaceData();
    resetTaaktabellen();
    m_folder.reset();
}

// Basketing: one key per pigeon, the key its year and ring make; the member
// in hand has no more pigeons than his sheet's stake (the pigeon table takes
// none without one), and every other member's pigeons stand under a stored
// pool sheet of his with that many stakes.
QStringList TestGuiWillekeurig::inkorffouten(bool vensterOpen)
{
    QStringList uit;
    RecordStore &duif = shared().duif;
    RecordStore &poule = shared().vspoule;
    if (!duif.isOpen() || !poule.isOpen())
        return uit;
    const Grid &fp = voorinput().flexpoul;
    // Nobody is in hand once the window closed.
    const QString inHand = vensterOpen && fp.rows() > 1 ? fp.textMatrix(1, poulestaat::Lid).trimmed() : QString();
    QHash<QString, qint64> inleg;   // member -> largest stake of his stored sheets
    for (poule.moveFirst(); !poule.eof(); poule.moveNext()) {
        const QString lid = poule.text(QStringLiteral("Lid")).trimmed();
        inleg[lid] = qMax(inleg.value(lid), values::ValInt(poule.text(QStringLiteral("Inleg"))));
    }
    QHash<QString, QString> sleutels;
    QHash<QString, int> duiven;
    duif.setIndex(kPkeyVeld);
    for (duif.moveFirst(); !duif.eof(); duif.moveNext()) {
        const QString lid = duif.text(QStringLiteral("Lid")).trimmed();
        const QString jaar = duif.text(QStringLiteral("Jaar")).trimmed();
        const QString ring = duif.text(QStringLiteral("Alu-ring")).trimmed();
        const QString sleutel = duifRingkey(duif);
        ++duiven[lid];
        if (jaar.isEmpty() || ring.isEmpty() || values::ValInt(ring) <= 0)
            uit << QStringLiteral("duif van lid %1 opgeslagen zonder ring (jaar \"%2\", ring \"%3\")").arg(lid, jaar, ring);
        else if (duif.text(QStringLiteral("Ringkey")).trimmed() != ringkey(jaar, ring))
            uit << QStringLiteral("duif %1 opgeslagen onder sleutel %2").arg(ringkey(jaar, ring),
                                                                         duif.text(QStringLiteral("Ringkey")).trimmed());
        if (!sleutel.isEmpty() && sleutels.contains(sleutel))
            uit << QStringLiteral("twee duiven met sleutel %1 (leden %2 en %3)").arg(sleutel, sleutels.value(sleutel), lid);
        sleutels.insert(sleutel, lid);
    }
    for (auto d = duiven.cbegin(); d != duiven.cend(); ++d) {
        if (d.key() == inHand) {
            const qint64 stake = qint64(poulestaatinvoer::grootsteInleg(fp));
            if (d.value() > stake)
                uit << QStringLiteral("lid %1 in hand: %2 duiven opgeslagen bij inleg %3").arg(d.key()).arg(d.value()).arg(stake);
        } else if (!inleg.contains(d.key())) {
            uit << QStringLiteral("%1 duiven van lid %2 zonder poulestaat").arg(d.value()).arg(d.key());
        } else if (d.value() > inleg.value(d.key())) {
            uit << QStringLiteral("%1 duiven van lid %2 bij een poulestaat met inleg %3")
                       .arg(d.value()).arg(d.key()).arg(inleg.value(d.key()));
        }
    }
    return uit;
}

// Arrivals: an arrival counts by a clock the member has, after its set time
// and the release and before its stop; a control clock is one he has too.
QStringList TestGuiWillekeurig::aankomstfouten()
{
    QStringList uit;
    RecordStore &duif = shared().duif;
    RecordStore &klok = shared().klok;
    if (!duif.isOpen() || !klok.isOpen())
        return uit;
    struct Klok {
        QDateTime zetslag, mklok;
    };
    QHash<QString, Klok> klokken;
    for (klok.moveFirst(); !klok.eof(); klok.moveNext())
        klokken.insert(klok.text(QStringLiteral("SLEUTEL")).trimmed(),
                       {klok.field(QStringLiteral("ZETSLAG")).toDateTime(), klok.field(QStringLiteral("M_KLOK")).toDateTime()});
    const QDateTime los = globals().losdatum;
    QHash<QString, QString> sleutels;
    duif.setIndex(kPkeyVeld);
    for (duif.moveFirst(); !duif.eof(); duif.moveNext()) {
        const QString lid = duif.text(QStringLiteral("Lid")).trimmed();
        const QString sleutel = duifRingkey(duif);
        if (!sleutel.isEmpty() && sleutels.contains(sleutel))
            uit << QStringLiteral("twee duiven met sleutel %1").arg(sleutel);
        sleutels.insert(sleutel, lid);
        const QString tijd = duif.text(QStringLiteral("Const-tijd")).trimmed();
        const qint64 k1 = values::ValInt(duif.text(QStringLiteral("Kloknr-1")));
        const qint64 k2 = values::ValInt(duif.text(QStringLiteral("Kloknr-2")));
        if (k2 != 0 && !klokken.contains(klokSleutel(lid, int(k2))))
            uit << QStringLiteral("duif %1: kontroleklok %2 opgeslagen, het lid heeft die klok niet").arg(sleutel).arg(k2);
        if (tijd.isEmpty() || values::ValInt(tijd) == 0)
            continue;
        const auto k = klokken.constFind(klokSleutel(lid, int(k1)));
        if (k1 <= 0 || k == klokken.cend()) {
            uit << QStringLiteral("duif %1: aankomst %2 met klok %3, het lid heeft die klok niet").arg(sleutel, tijd).arg(k1);
            continue;
        }
        const QTime t = QTime::fromString(tijd.rightJustified(6, QLatin1Char('0')), QStringLiteral("HHmmss"));
        const QDateTime aankomst(dagdatum(los.date(), int(values::ValInt(duif.text(QStringLiteral("Dag"))))), t);
        if (!t.isValid())
            uit << QStringLiteral("duif %1: aankomsttijd \"%2\" is geen tijd").arg(sleutel, tijd);
        else if (aankomst < los || (k->zetslag.isValid() && aankomst < k->zetslag)
                 || (k->mklok.isValid() && aankomst > k->mklok))
            uit << QStringLiteral("duif %1: aankomst %2 buiten los %3, zetslag %4 en afslag %5")
                       .arg(sleutel, aankomst.toString(Qt::ISODate), los.toString(Qt::ISODate),
                            k->zetslag.toString(Qt::ISODate), k->mklok.toString(Qt::ISODate));
    }
    return uit;
}

QTEST_MAIN(TestGuiWillekeurig)
#include "tst_gui_willekeurig.moc"
