// Escape and the close box, one rule in every window the menus open (the
// walk takes the windows from the menu tree, so a window added later is
// walked too), on a fresh program folder with a race chosen:
// - opened and closed again without a key typed, a window asks nothing and
//   no file of the program folder changes, nor is one written again with
//   the same content (a new inode or date);
// - with "1" typed into its first typing field or cell, Escape and the close
//   box ask first ("Nee" the default: the window stays with what was typed;
//   "Ja" closes it and nothing of it is stored), unless the window stored
//   the confirmed value at once: then it closes without a question and
//   writes nothing more.

#include "berichtensupport.h"
#include "coresupport.h"
#include "app/support_menuvensters.h"

#include "app/wiring.h"
#include "core/menutree.h"
#include "core/settings.h"
#include "core/shared.h"
#include "core/startup.h"
#include "core/globals.h"
#include "core/stores.h"
#include "members/afgeleidelijsten.h"
#include "members/hokringen.h"
#include "race_setup/releasesites.h"
#include "core/windows/frmmain.h"
#include "core/windows/menucommands.h"
#include "platform/windows/desktop.h"
#include "platform/windows/dialogs.h"
#include "platform/windows/gridview.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QHash>
#include <QMap>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <QTimer>

#include <functional>
#include <optional>

using namespace qor;

namespace {

// The race-day task windows: closing one ends the race's task and restarts
// the program, so Escape and the close box ask that first, typed or not
// ("Nee" the default). The walk answers "Ja".
const QSet<QString> kTaakvensters = {QStringLiteral("Voorinput"), QStringLiteral("prijzen")};
const QString kTaakvraag = QStringLiteral("Het venster sluiten? Het programma start daarna opnieuw.");

// Entries that a basketing centre (the fresh program's role) refuses by
// design: the walk runs them at a calculation station.
const QSet<QString> kRekenstation = {QStringLiteral("mnu_page2")};

// First fields that hold no work to keep, by window/field: what is typed
// there closes with the window without a question, and nothing is written.
// The clocks' communication port is taken for the session as it is typed; a
// password or an access code is asked, never kept.
const QHash<QString, QString> kGeenWerk = {
    {QStringLiteral("atis_koppel/Text1"), QStringLiteral("port")},
    {QStringLiteral("Bricon_koppelen/Text1"), QStringLiteral("port")},
    {QStringLiteral("megasys_koppel/Text1"), QStringLiteral("port")},
    {QStringLiteral("Tauris_koppel/Text1"), QStringLiteral("port")},
    {QStringLiteral("Unikon_leeskoppel/Text1"), QStringLiteral("port")},
    {QStringLiteral("Tipes_koppelen/Text3"), QStringLiteral("port")},
    {QStringLiteral("Tipes_vrijgeven/Text2"), QStringLiteral("port")},
    {QStringLiteral("Tipes_pincode/Text3"), QStringLiteral("port")},
    {QStringLiteral("Tipes_Transponder/Text1"), QStringLiteral("port")},
    {QStringLiteral("chips/Text2"), QStringLiteral("port")},
    {QStringLiteral("paswordfrm/Text1"), QStringLiteral("password")},
    {QStringLiteral("FTPqor2000/Text1"), QStringLiteral("access code")},
    // The input of a command the window runs on its button (a code to
    // change, races to split, a selection to print, an archive to read, a
    // coordinate to convert): nothing of it is kept, closing is the cancel.
    {QStringLiteral("Special/Text1"), QStringLiteral("command")},
    {QStringLiteral("Splitsen/Text1"), QStringLiteral("command")},
    {QStringLiteral("LadysL/Text1"), QStringLiteral("command")},
    {QStringLiteral("prestaties/Text1"), QStringLiteral("command")},
    {QStringLiteral("archief/Text1"), QStringLiteral("command")},
    {QStringLiteral("coordinaten/Text1"), QStringLiteral("command")},
    {QStringLiteral("uitslag/Text2"), QStringLiteral("command")},
    {QStringLiteral("diskette/Dir1"), QStringLiteral("command")},
    {QStringLiteral("afrekening/Dir1"), QStringLiteral("command")},
    // A member number to look up.
    {QStringLiteral("FContributie/Text1"), QStringLiteral("search")},
    // The championship's rules are typed into the championship window's own
    // table, which holds them (and asks about them) when the editor closed.
    {QStringLiteral("Kampioen_nieuw/VSkampnew"), QStringLiteral("kept by the window it was opened from")},
};

// Entries whose window still breaks the rule, by the test that finds it:
// each is a fault to look into, and comes off this list when mended.
const QHash<QString, QString> kNogNietGemaakt = {
};

// A file of the folder as it stands: its content, and its stempel (a
// rewrite of the same content gives it a new inode and date).
struct Bestand {
    QByteArray inhoud;
    QString stempel;
};
using Inhoud = QMap<QString, Bestand>;   // a file of the folder -> as it stands

Inhoud inhoud(const QString &map)
{
    Inhoud i;
    const QMap<QString, QString> stand = qortest::mapStand(map);
    for (auto it = stand.cbegin(); it != stand.cend(); ++it)
        i.insert(it.key(), {qortest::readAll(QDir(map).filePath(it.key())), it.value()});
    return i;
}

// Where a text changed: its first line that differs, before and after.
QString eersteVerschil(const QByteArray &voor, const QByteArray &na)
{
    const QList<QByteArray> a = voor.split('\n'), b = na.split('\n');
    for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i) {
        const QByteArray x = a.value(i), y = b.value(i);
        if (x != y)
            return QStringLiteral(" (line %1: \"%2\" became \"%3\")")
                .arg(i + 1)
                .arg(QString::fromLatin1(x.left(80).trimmed()), QString::fromLatin1(y.left(80).trimmed()));
    }
    return {};
}

// Whether a file came, went or holds other bytes (a rewrite of the same bytes aside).
bool inhoudAnders(const Inhoud &a, const Inhoud &b)
{
    if (a.keys() != b.keys())
        return true;
    for (auto it = a.cbegin(); it != a.cend(); ++it)
        if (b.value(it.key()).inhoud != it.value().inhoud)
            return true;
    return false;
}

QStringList verschil(const Inhoud &voor, const Inhoud &na)
{
    QStringList v;
    for (auto it = voor.cbegin(); it != voor.cend(); ++it)
        if (!na.contains(it.key()))
            v << QStringLiteral("removed ") + it.key();
        else if (na.value(it.key()).inhoud != it.value().inhoud)
            v << QStringLiteral("changed ") + it.key() + eersteVerschil(it.value().inhoud, na.value(it.key()).inhoud);
        else if (na.value(it.key()).stempel != it.value().stempel)
            v << QStringLiteral("rewritten unchanged ") + it.key();
    for (auto it = na.cbegin(); it != na.cend(); ++it)
        if (!voor.contains(it.key()))
            v << QStringLiteral("written ") + it.key();
    return v;
}

QString naam(const QWidget *w)
{
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

bool isInvoercel(const GridView *v, const QModelIndex &i)
{
    return i.isValid() && !v->isRowHidden(i.row()) && !v->isColumnHidden(i.column()) && v->columnWidth(i.column()) > 0
           && (v->model()->flags(i) & Qt::ItemIsEditable) && !v->model()->data(i, Qt::CheckStateRole).isValid();
}

// The first control of the window's focus chain that takes typing: a text
// box (also in a spin box or an editable list), or a table with a cell that
// takes input (`cel`).
QWidget *eersteInvoer(QWidget *venster, QModelIndex &cel)
{
    QWidget *w = venster->focusWidget() ? venster->focusWidget() : venster;
    for (int stap = 0; stap < 500; ++stap, w = w->nextInFocusChain()) {
        if (w->window() != venster || !w->isVisible() || !w->isEnabled())
            continue;
        if (auto *e = qobject_cast<QLineEdit *>(w); e && !e->isReadOnly())
            return e;
        if (auto *v = qobject_cast<GridView *>(w); v && v->editTriggers() != QAbstractItemView::NoEditTriggers) {
            const QAbstractItemModel *m = v->model();
            if (isInvoercel(v, v->currentIndex())) {
                cel = v->currentIndex();
                return v;
            }
            for (int r = 0; r < m->rowCount(); ++r)
                for (int c = 0; c < m->columnCount(); ++c)
                    if (isInvoercel(v, m->index(r, c))) {
                        cel = m->index(r, c);
                        return v;
                    }
        }
    }
    return nullptr;
}

} // namespace

class TestEscapeElkVenster : public QObject {
    Q_OBJECT
    std::shared_ptr<ScriptedDialogs> m_dialogs;

    // What happened to one window of the walk.
    struct Venster {
        QString naam;
        QStringList fouten;
        QString uitkomst;   // how the window took what was typed (the test's log)
    };

    // The questions asked so far (a notice with only "OK" asks nothing).
    int vragen() const
    {
        int n = 0;
        for (const ShownDialog &d : std::as_const(m_dialogs->shown))
            n += d.kind == QLatin1String("message") && d.buttons != MsgButtons::Ok;
        return n;
    }
    const ShownDialog &laatsteVraag() const
    {
        for (qsizetype i = m_dialogs->shown.size() - 1; i >= 0; --i)
            if (m_dialogs->shown[i].kind == QLatin1String("message") && m_dialogs->shown[i].buttons != MsgButtons::Ok)
                return m_dialogs->shown[i];
        return m_dialogs->shown.first();
    }

    // Escape as the keyboard types it, or the close box.
    static void sluiten(QWidget *venster, bool sluitknop)
    {
        if (sluitknop) {
            venster->close();
        } else {
            QWidget *f = QApplication::focusWidget();
            QTest::keyClick(f && f->window() == venster ? f : venster, Qt::Key_Escape);
        }
        QApplication::processEvents();
    }

    // Runs the menu entry; every window it opens (but the ones the walk goes
    // through, `doorgegaan` then) is handed to `behandel`, which closes it.
    // The windows seen.
    QList<Venster> doorloop(frmMain &w, const QString &entry, const std::function<void(QWidget *, Venster &)> &behandel,
                            bool *doorgegaan = nullptr)
    {
        QList<Venster> gezien;
        QSet<QWidget *> gedaan;
        QTimer poller;
        poller.setInterval(20);
        bool bezig = false;
        if (doorgegaan)
            *doorgegaan = false;
        connect(&poller, &QTimer::timeout, [&] {
            QWidget *m = QApplication::activeModalWidget();
            if (!m || bezig)
                return;
            if (gedaan.contains(m)) {
                // A window that refuses to close is ended plainly.
                if (auto *d = qobject_cast<QDialog *>(m))
                    d->QDialog::done(QDialog::Rejected);
                else
                    m->close();
                return;
            }
            gedaan.insert(m);
            // The race set-up is gone through to the race's task window; the
            // other windows that lead on are walked themselves, and gone
            // through in the rows "(verder)".
            if (naam(m) == QLatin1String("concour") || (m_verder && qortest::doorgaanKnoppen().contains(naam(m)))) {
                const bool opzet = naam(m) == QLatin1String("concour");
                m_verderGegaan = m_verderGegaan || !opzet;
                m_opzetGegaan = m_opzetGegaan || opzet;
                if (auto *knop = m->findChild<QPushButton *>(qortest::doorgaanKnoppen().value(naam(m)))) {
                    if (doorgegaan && !opzet)
                        *doorgegaan = true;
                    QTimer::singleShot(0, knop, &QPushButton::click);
                }
                return;
            }
            bezig = true;
            gezien.append({naam(m), {}, {}});
            behandel(m, gezien.last());
            bezig = false;
        });
        poller.start();
        w.menuAction(entry)->trigger();
        poller.stop();
        return gezien;
    }

    void verseMap(qortest::ProgramFolder &pf, const QString &entry)
    {
        qortest::freshProgram(pf);
        if (kRekenstation.contains(entry))
            for (const auto &[sleutel, waarde] : {std::pair{"Rekenaar", "99"}, std::pair{"inkorfcentrum", "0"}})
                qortest::fixture(schrijfini(pf.file(QStringLiteral("qor2000.ini")), QStringLiteral("Instellingen"),
                                            QString::fromLatin1(sleutel), QString::fromLatin1(waarde)),
                                 QStringLiteral("schrijfini"));
    }

    // The folder as after the program's first days: the stores there with
    // the lists derived from them, the release site of the chosen race in
    // its table on disk.
    static void vastleggen()
    {
        // Read back as the program reads it, and stored in that form.
        losplaats::ontladen();
        losplaats::laden();
        QVERIFY(losplaats::bewaren());
        openbasisbestanden();
        // The loft-ring keys as the register leaves them after its first opening.
        (void)hokringen::converteerSleutels(shared().hok, globals().inkorflokaal);
        QVERIFY(sluitbasisbestanden());
        // The lists the program derives from the member and club stores at its start.
        QString fout;
        QVERIFY2(members::lijstenBijwerken(globals().programmapad, &fout), qPrintable(fout));
    }

    // Every entry; once more going on through the windows that lead to
    // another (the fee window from the member register, ...).
    static void entries()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<bool>("verder");
        for (const bool verder : {false, true})
            for (const MenuEntry &e : menuitems()) {
                if (e.submenu || e.caption == QLatin1String("-") || e.name == QLatin1String("mnusluiten"))
                    continue;
                QTest::newRow(qPrintable(verder ? e.name + QStringLiteral(" (verder)") : e.name)) << e.name << verder;
            }
    }

    // Before the walk of a row.
    void beginRij(bool verder)
    {
        m_verder = verder;
        m_verderGegaan = false;
    }
    // After it: a row "(verder)" whose windows lead nowhere else walked nothing new.
    bool nietsVerder() const { return m_verder && !m_verderGegaan; }

    static QString verslag(const QList<Venster> &vensters)
    {
        QStringList r;
        for (const Venster &v : vensters)
            for (const QString &f : v.fouten)
                r << v.naam + QStringLiteral(": ") + f;
        return r.join(QLatin1Char('\n'));
    }

private slots:
    void init()
    {
        m_dialogs = std::make_shared<ScriptedDialogs>();
        m_dialogs->onUnexpected = [](const QString &) {};
        setDialogService(m_dialogs);
        resetShared();
        wismenucommandos();
        verbindmenus();
        desktop::seam().open = [](const QUrl &) { return true; };
        desktop::seam().start = [](const QString &, const QStringList &) { return true; };
        desktop::seam().run = [](const QString &, const QStringList &) -> std::optional<QString> {
            return QStringLiteral("System clock synchronized: yes");
        };
        m_restart = restartSeam();
        restartSeam().start = [](const QString &, const QStringList &) { return true; };
        restartSeam().quit = [] {};
    }
    void cleanup()
    {
        restartSeam() = m_restart;
        setDialogService(nullptr);
        desktop::resetSeam();
        wismenucommandos();
    }

    void untouchedWindowClosesQuietly_data() { entries(); }
    void untouchedWindowClosesQuietly()
    {
        QFETCH(QString, entry);
        QFETCH(bool, verder);
        beginRij(verder);
        if (!heeftmenucommando(entry))
            QSKIP("no command: the entry is disabled");
        qortest::ProgramFolder pf;
        verseMap(pf, entry);
        frmMain w;
        QVERIFY(w.laden());
        qortest::kiesRace(pf.path());
        vastleggen();
        w.show();
        QList<Venster> alle;
        for (const bool sluitknop : {false, true}) {
            const QString hoe = sluitknop ? QStringLiteral("the close box") : QStringLiteral("Escape");
            const Inhoud voor = inhoud(pf.path());
            std::optional<Inhoud> getoond;
            bool doorgegaan = false;
            m_opzetGegaan = false;
            QList<Venster> vensters = doorloop(
                w, entry,
                [&](QWidget *m, Venster &v) {
                    if (!getoond)
                        getoond = inhoud(pf.path());
                    const int gevraagd = vragen();
                    const bool taak = kTaakvensters.contains(naam(m));
                    if (taak)
                        m_dialogs->messageAnswers = {MsgResult::Yes};
                    sluiten(m, sluitknop);
                    m_dialogs->messageAnswers.clear();
                    if (taak && vragen() == gevraagd + 1 && laatsteVraag().text == kTaakvraag
                        && laatsteVraag().standaard == MsgDefault::No)
                        ;
                    else if (vragen() != gevraagd)
                        v.fouten << hoe + QStringLiteral(" asked \"") + laatsteVraag().text + QLatin1Char('"');
                    if (m->isVisible())
                        v.fouten << QStringLiteral("stays open after ") + hoe;
                },
                &doorgegaan);
            if (vensters.isEmpty())
                QSKIP("opens no window of its own");
            if (nietsVerder())
                QSKIP("leads to no other window");
            // Where the walk went through a window by its button, the user
            // confirmed something there: only what follows counts. The
            // race's set-up writes the race's files when it is first left
            // with "Ok / Doorgaan"; left so again unchanged, it writes nothing.
            const bool vanafGetoond = doorgegaan || (m_opzetGegaan && !sluitknop);
            for (const QString &f : verschil(vanafGetoond ? *getoond : voor, inhoud(pf.path())))
                vensters.first().fouten << hoe + QStringLiteral(": ") + f;
            for (const Venster &v : std::as_const(vensters))
                qInfo("%s, %s: %s", qPrintable(v.naam), qPrintable(hoe), v.fouten.isEmpty() ? "quiet" : "not quiet");
            alle << vensters;
        }
        const QString fouten = verslag(alle);
        if (const QString waarom = kNogNietGemaakt.value(QStringLiteral("untouched/") + entry); !waarom.isEmpty())
            QEXPECT_FAIL("", qPrintable(waarom), Continue);
        QVERIFY2(fouten.isEmpty(), qPrintable(fouten));
        w.close();
    }

    void typedWorkIsAskedAbout_data() { entries(); }
    void typedWorkIsAskedAbout()
    {
        QFETCH(QString, entry);
        QFETCH(bool, verder);
        beginRij(verder);
        if (!heeftmenucommando(entry))
            QSKIP("no command: the entry is disabled");
        qortest::ProgramFolder pf;
        verseMap(pf, entry);
        frmMain w;
        QVERIFY(w.laden());
        qortest::kiesRace(pf.path());
        vastleggen();
        w.show();
        QList<Venster> alle;
        for (const bool sluitknop : {false, true}) {
            const QString hoe = sluitknop ? QStringLiteral("the close box") : QStringLiteral("Escape");
            // Another key each time: the second must change what the first stored.
            const int cijfer = sluitknop ? Qt::Key_2 : Qt::Key_1;
            bool zonderWerk = false;
            std::optional<Inhoud> getypt;   // the folder once the key was typed (and a cell confirmed)
            bool geenInvoer = false;
            bool opslagBijSluiten = false;   // closed without a question, what was typed not yet stored
            QList<Venster> vensters = doorloop(w, entry, [&](QWidget *m, Venster &v) {
                if (getypt || geenInvoer) {   // a window the first one led to
                    sluiten(m, sluitknop);
                    return;
                }
                const Inhoud open = inhoud(pf.path());
                QModelIndex cel;
                QWidget *invoer = eersteInvoer(m, cel);
                if (!invoer) {
                    geenInvoer = true;
                    sluiten(m, sluitknop);
                    return;
                }
                m->activateWindow();
                invoer->setFocus();
                QApplication::processEvents();
                // Keys go where the focus is, else to the field itself.
                const auto toets = [invoer](int k) {
                    QWidget *f = QApplication::focusWidget();
                    QTest::keyClick(f && f->window() == invoer->window() ? f : invoer, Qt::Key(k));
                };
                const int voorTypen = int(m_dialogs->messages().size());
                auto *view = qobject_cast<GridView *>(invoer);
                auto *vak = qobject_cast<QLineEdit *>(invoer);
                v.naam += QLatin1Char('/') + naam(view ? static_cast<QWidget *>(view) : vak);
                if (view) {
                    // A cell's edit is confirmed: Escape in an open editor
                    // drops only that edit.
                    view->setCurrentIndex(cel);
                    toets(cijfer);
                    toets(Qt::Key_Return);
                } else {
                    vak->end(false);
                    toets(cijfer);
                }
                QApplication::processEvents();
                const bool geweigerd = m_dialogs->messages().size() != voorTypen;   // a message on the value: refused
                // A refused cell waits in its editor: Escape drops that first.
                if (geweigerd && view && view->bezigMetBewerken())
                    toets(Qt::Key_Escape);
                zonderWerk = kGeenWerk.contains(v.naam);
                getypt = inhoud(pf.path());
                const bool meteenBewaard = inhoudAnders(open, *getypt);
                const QString tekst = view ? view->model()->data(cel).toString() : vak->text();
                const int n = vragen();
                m_dialogs->messageAnswers = {MsgResult::No};
                sluiten(m, sluitknop);
                if (vragen() == n) {
                    m_dialogs->messageAnswers.clear();
                    if (m->isVisible())
                        v.fouten << QStringLiteral("neither asks nor closes on ") + hoe;
                    // Stored at once, refused, or (a window that stores its
                    // changes when it closes) stored now: nothing is dropped.
                    else if (!meteenBewaard && !geweigerd && !zonderWerk)
                        opslagBijSluiten = true;
                    v.uitkomst = geweigerd       ? QStringLiteral("refused the value")
                                 : zonderWerk    ? QStringLiteral("no work to keep (") + kGeenWerk.value(v.naam) + u')'
                                 : meteenBewaard ? QStringLiteral("stored it at once")
                                                 : QStringLiteral("stored it on closing");
                    return;
                }
                if (zonderWerk)
                    v.fouten << hoe + QStringLiteral(" asks about a field that holds no work");
                const ShownDialog vraag = laatsteVraag();
                if (vraag.standaard != MsgDefault::No || vraag.buttons != MsgButtons::YesNo)
                    v.fouten << hoe + QStringLiteral(" asks without \"Nee\" as the default: ") + vraag.text;
                if (!m->isVisible()) {
                    v.fouten << QStringLiteral("closes on \"Nee\" after ") + hoe;
                    return;
                }
                if ((view ? view->model()->data(cel).toString() : vak->text()) != tekst)
                    v.fouten << QStringLiteral("what was typed is gone after \"Nee\"");
                m_dialogs->messageAnswers = {MsgResult::Yes};
                sluiten(m, sluitknop);
                m_dialogs->messageAnswers.clear();
                if (m->isVisible())
                    v.fouten << QStringLiteral("stays open after \"Ja\" on ") + hoe;
                v.uitkomst = QStringLiteral("asked");
            });
            if (vensters.isEmpty())
                QSKIP("opens no window of its own");
            if (nietsVerder())
                QSKIP("leads to no other window");
            if (geenInvoer)
                QSKIP("its window has no field or cell to type in");
            const QStringList geschreven = verschil(*getypt, inhoud(pf.path()));
            if (opslagBijSluiten && geschreven.isEmpty())
                vensters.first().fouten << hoe + QStringLiteral(" closes without a question and drops what was typed");
            // After "Ja" (or once all was stored at once) closing stores nothing.
            if (!opslagBijSluiten)
                for (const QString &f : geschreven)
                    vensters.first().fouten << hoe + QStringLiteral(" stored: ") + f;
            for (const Venster &v : std::as_const(vensters))
                if (!v.uitkomst.isEmpty())
                    qInfo("%s, %s: %s", qPrintable(v.naam), qPrintable(hoe), qPrintable(v.uitkomst));
            alle << vensters;
        }
        const QString fouten = verslag(alle);
        if (const QString waarom = kNogNietGemaakt.value(QStringLiteral("typed/") + entry); !waarom.isEmpty())
            QEXPECT_FAIL("", qPrintable(waarom), Continue);
        QVERIFY2(fouten.isEmpty(), qPrintable(fouten));
        w.close();
    }

private:
    RestartSeam m_restart;
    bool m_verder = false;         // go on through every window that leads to another
    bool m_verderGegaan = false;   // ... and one did
    bool m_opzetGegaan = false;    // the race's set-up was gone through
};

QTEST_MAIN(TestEscapeElkVenster)
#include "tst_gui_escapeelkvenster.moc"
