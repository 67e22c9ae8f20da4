// The stepping of the random test: one run of a sequence on a window, the
// messages answered, the checks after every step (support_willekeurig.h).

#include "support_willekeurig.h"
#include "support_willekeurigloper.h"

#include "platform/grid.h"
#include "platform/windows/gridview.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QValidator>

#include <random>

namespace qortest::willekeurig {

using qor::GridView;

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

namespace {

const char *antwoordnaam(quint8 a)
{
    static const char *const namen[] = {"Ja", "Nee", "Enter", "Escape"};
    return namen[a % 4];
}

// The table that has the focus, directly or through its open editor.
GridView *focustabel()
{
    for (QWidget *f = QApplication::focusWidget(); f; f = f->parentWidget())
        if (auto *v = qobject_cast<GridView *>(f))
            return v;
    return nullptr;
}

QList<GridView *> zichtbareTabellen(QWidget *w)
{
    QList<GridView *> uit;
    for (GridView *v : w->findChildren<GridView *>())
        if (v->isVisible() && v->isEnabled() && v->model() && v->model()->rowCount() > 0)
            uit << v;
    return uit;
}

QModelIndex cel(GridView *v, quint32 b, quint32 c)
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
    return v->model()->index(rijen.at(int(b % quint32(rijen.size()))), kolommen.at(int(c % quint32(kolommen.size()))));
}

QString celnaam(GridView *v, const QModelIndex &i)
{
    const QString kop = v->model()->headerData(i.column(), Qt::Horizontal, Qt::DisplayRole).toString().simplified();
    return QStringLiteral("%1(rij %2, \"%3\")").arg(v->objectName()).arg(v->gridModel()->toGridRow(i.row())).arg(kop);
}

// The first line in which two snapshots differ, for the message.
QString verschil(const QStringList &schijf, const QStringList &scherm)
{
    for (qsizetype i = 0; i < std::max(schijf.size(), scherm.size()); ++i) {
        const QString d = i < schijf.size() ? schijf.at(i) : QStringLiteral("(niets)");
        const QString s = i < scherm.size() ? scherm.at(i) : QStringLiteral("(niets)");
        if (d != s)
            return QStringLiteral("op de schijf \"%1\", op het scherm \"%2\"").arg(d, s);
    }
    return {};
}

} // namespace

QString Loper::toestand() const
{
    QStringList t;
    t << (m_venster ? (m_venster->isVisible() ? QStringLiteral("venster open") : QStringLiteral("venster gesloten"))
                    : QStringLiteral("geen venster"));
    if (QWidget *m = modaal())
        t << QStringLiteral("bovenop %1 \"%2\"").arg(QString::fromLatin1(m->metaObject()->className()), m->windowTitle());
    if (QWidget *f = QApplication::focusWidget())
        t << QStringLiteral("focus %1 %2").arg(QString::fromLatin1(f->metaObject()->className()), f->objectName());
    if (GridView *v = focustabel(); v && v->currentIndex().isValid())
        t << QStringLiteral("huidige cel %1").arg(celnaam(v, v->currentIndex()));
    return t.join(QStringLiteral(", "));
}

Loper::Loper(Proefvenster &venster, QList<Stap> stappen)
    : m_v(venster), m_stappen(std::move(stappen)), m_venster(venster.venster())
{
    m_timer.setInterval(0);
    connect(&m_timer, &QTimer::timeout, this, [this] { tik(); });
    volgen();
}

void Loper::volgen()
{
    // What the window showed when it closed (hidden, whatever way): what the
    // save of its closing stored. A window that stores every value at once
    // has it on disk already: what it showed before the step that closed it.
    // One that stores at once may change what it shows in the step that
    // closes it (names completed by "Klaar"): it stores that as it closes.
    m_sluitScherm.clear();
    if (m_venster)
        m_venster->installEventFilter(this);
}

bool Loper::eventFilter(QObject *object, QEvent *event)
{
    if (object == m_venster && event->type() == QEvent::Hide)
        (m_v.direct() ? m_sluitScherm : m_laatsteScherm) = m_v.scherm();
    return QObject::eventFilter(object, event);
}

void Loper::gesloten()
{
    m_v.winkelsOpenen();
    if (const QStringList fouten = m_v.winkelfouten(false); !fouten.isEmpty())
        return fout(fouten.first());
    if (!stopControleren(false))
        return;
    if (!m_v.kanHeropenen()) {
        m_verslag << QStringLiteral("    (venster gesloten)");
        m_index = int(m_stappen.size());
        return;
    }
    m_verslag << QStringLiteral("    (venster gesloten en opnieuw geopend)");
    // From a timer of its own: a message the window shows as it opens is
    // answered meanwhile.
    m_heropenen = true;
    straks([this] {
        if (QWidget *m = modaal(); m && !m_v.deelVenster(m)) {
            // Taking the window down now would pull the question from under
            // the loop that waits for it.
            m_heropenen = false;
            m_index = int(m_stappen.size());
            return fout(QStringLiteral("het gesloten venster vraagt nog iets: ") + toestand());
        }
        const QString f = m_v.heropenen();
        m_heropenen = false;
        if (!f.isEmpty())
            return fout(QStringLiteral("het venster ging niet opnieuw open: ") + f);
        m_venster = m_v.venster();
        ++m_heropend;
        volgen();
        // What it shows again is what was stored.
        m_vorigeSchijf = m_v.schijf();
        (void)stopControleren(true);
    });
}

QString Loper::draai()
{
    m_vorigeSchijf = m_v.schijf();
    stopControleren(true);
    m_timer.start();
    m_klok.start();
    while (!m_klaar && m_klok.elapsed() < 2 * tijdslimiet)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    m_timer.stop();
    if (!m_klaar && m_fout.isEmpty())
        fout(QStringLiteral("de reeks liep niet af binnen vier minuten: ") + toestand());
    if (m_fout.isEmpty() && m_venster && !m_venster->isVisible() && !m_naSluiten) {
        // What closing the window left in the stores.
        m_v.winkelsOpenen();
        const QStringList fouten = m_v.winkelfouten(false);
        if (!fouten.isEmpty())
            fout(fouten.first());
        stopControleren(false);
    }
    return m_fout;
}

QWidget *Loper::modaal() const
{
    QWidget *m = QApplication::activeModalWidget();
    return m && m != m_venster ? m : nullptr;
}

int Loper::deelvensters() const
{
    int n = 0;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && w != m_venster && m_v.deelVenster(w))
            ++n;
    return n;
}

QWidget *Loper::doelvenster() const
{
    QWidget *m = modaal();
    return m && m_v.deelVenster(m) ? m : m_venster.data();
}

void Loper::fout(const QString &tekst)
{
    if (!m_fout.isEmpty())
        return;
    m_fout = tekst;
    m_mislukt = m_index;
}

void Loper::straks(std::function<void()> f)
{
    ++m_wacht;
    QTimer::singleShot(0, this, [this, f = std::move(f)] {
        --m_wacht;
        f();
    });
}

void Loper::tik()
{
    if (m_bezig || m_wacht > 0)
        return;
    // The timer also ticks inside a window's own modal loop, where draai()
    // cannot see the time pass: a run that does not go on ends here.
    if (m_klok.isValid() && m_klok.elapsed() > tijdslimiet) {
        if (m_fout.isEmpty())
            fout(QStringLiteral("de reeks liep niet af binnen twee minuten: ") + toestand());
        afsluiten();
        return;
    }
    if (!m_venster && !m_heropenen) {
        fout(QStringLiteral("het venster is verdwenen zonder te sluiten"));
        m_klaar = true;
        return;
    }
    // A message box: the answer of the step that brought it up.
    if (auto *box = qobject_cast<QMessageBox *>(modaal())) {
        if (!box->isVisible())
            return;
        m_berichtGezien = true;
        ++m_berichten;
        if (m_berichten > 40) {
            // The same answer brings it back each time: the run cannot go
            // on, and the boxes are closed as at the end.
            if (m_fout.isEmpty())
                fout(QStringLiteral("berichten zonder einde: ") + box->text() + QStringLiteral(" (") + toestand()
                     + QLatin1Char(')'));
            afsluiten();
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
    if (QWidget *m = modaal(); m && !m_v.deelVenster(m)) {
        // Any other question (a number asked, a window of another part):
        // Enter or Escape, by the seed.
        const quint8 a = m_index > 0 ? m_stappen.at(m_index - 1).antwoorden[0] : quint8(Enter);
        m_berichtGezien = true;
        ++m_berichten;
        if (m_berichten > 40) {
            // Neither Enter nor Escape takes it away: the run cannot go on.
            if (m_fout.isEmpty())
                fout(QStringLiteral("een vraag die Enter noch Escape wegneemt: ") + toestand());
            afsluiten();
            return;
        }
        const quint8 keuze = m_berichten > 6 ? quint8(m_berichten % 2 ? Escape : Enter) : a;
        m_verslag << QStringLiteral("    vraag \"%1\": %2").arg(m->windowTitle(), QString::fromLatin1(antwoordnaam(keuze)));
        QPointer<QWidget> doel = m->focusWidget() ? m->focusWidget() : m;
        straks([doel, keuze] {
            if (doel)
                QTest::keyClick(doel, keuze == Escape ? Qt::Key_Escape : Qt::Key_Return);
        });
        return;
    }
    if (m_heropenen)
        return;
    m_bezig = true;
    if (m_index > 0 && m_fout.isEmpty())
        controleren();
    m_bezig = false;
    if (m_heropenen)
        return;
    if (!m_fout.isEmpty() || m_index >= m_stappen.size()) {
        afsluiten();
        return;
    }
    // What a window that stores at once shows before the step that may close
    // it, taken while no other step is on its way: one that is (a question
    // it asked just answered) has skipped its check, and the window may be
    // in the middle of it (of its closing).
    if (m_v.direct() && m_venster && m_venster->isVisible()) {
        m_schermVoorlopig = m_diepte > deelvensters();
        if (!m_schermVoorlopig)
            m_laatsteScherm = m_v.scherm();
    }
    const Stap s = m_stappen.at(m_index++);
    ++m_gedaan;
    straks([this, s] {
        // A question the window asked since the step was chosen holds the
        // keys and clicks: the user answers it first, then takes the step.
        // Nor does a key go to a window that closed meanwhile (a step still
        // on its way closed it): the closing is checked first.
        if (QWidget *m = modaal(); (m && !m_v.deelVenster(m)) || m_heropenen || !m_venster || !m_venster->isVisible()) {
            --m_index;
            --m_gedaan;
            return;
        }
        // Counted from the step that is taken, not from one put back: a
        // window that asks again and again is caught by the count.
        m_berichten = 0;
        m_berichtGezien = false;
        QPointer<Loper> zelf(this);
        ++m_diepte;
        doe(s);
        if (zelf)
            --m_diepte;
    });
}

void Loper::afsluiten()
{
    // The last key was checked where it landed; the keys that close the
    // windows now (Escape drops a cell being typed) are no typing of it.
    m_voor = {};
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
    if (m) {
        // Keys did not close it: it is taken down, so that the loop it runs
        // returns and the run can end (the failure is already told). A
        // window that keeps asking after that cannot be left: the process
        // ends with what was done, rather than waiting without a word.
        if (m_fout.isEmpty())
            fout(QStringLiteral("een venster dat niet sluit: ") + toestand());
        if (m_klok.isValid() && m_klok.elapsed() > tijdslimiet + 30000)
            qFatal("de reeks kan niet verder: %s\n  %s", qPrintable(m_fout),
                   qPrintable(m_verslag.mid(std::max(0, int(m_verslag.size()) - 60)).join(QStringLiteral("\n  "))));
        QPointer<QWidget> doel = m;
        straks([doel] {
            if (auto *d = qobject_cast<QDialog *>(doel.data()))
                d->reject();
            else if (doel)
                doel->close();
        });
        return;
    }
    m_klaar = true;
}

void Loper::beantwoord(QMessageBox *box, quint8 a)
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

bool Loper::getoetst(const GridView *v) const
{
    const QStringList namen = m_v.tabellen();
    return v && (namen.isEmpty() || namen.contains(v->objectName()));
}

void Loper::doe(const Stap &s)
{
    QWidget *w = doelvenster();
    if (!w)
        return;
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
        const QList<GridView *> ts = zichtbareTabellen(w);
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
        for (const QString &n : m_v.vinkjes())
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
        const QStringList namen = m_v.knoppen();
        for (QPushButton *b : w->findChildren<QPushButton *>())
            if (b->isVisible() && b->isEnabled() && namen.contains(b->text()))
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

void Loper::controleren()
{
    if (!m_venster->isVisible()) {
        // Closed by the user (Escape, answered "Ja", a button that closes).
        if (!modaal()) {
            m_naSluiten = !m_v.kanHeropenen();
            gesloten();
        }
        return;
    }
    // A step still on its way (a message it showed was just answered, and
    // the window's handling goes on once this turn of the event loop is
    // over) is checked once it is done; the next key may come meanwhile, as
    // a user's key does.
    if (m_diepte > deelvensters())
        return;
    if (const QStringList fouten = m_v.winkelfouten(true); !fouten.isEmpty())
        return fout(fouten.first());
    if (!stopControleren(true))
        return;
    GridView *v = focustabel();
    if (getoetst(v) && doelvenster()->isAncestorOf(v)) {
        // The cell shown as current is the one the keys go to: one cell
        // highlighted at most, the current one, and an open editor on it.
        const QModelIndexList gekozen = v->selectionModel() ? v->selectionModel()->selectedIndexes() : QModelIndexList();
        if (v->selectionBehavior() == QAbstractItemView::SelectItems
            && (gekozen.size() > 1 || (gekozen.size() == 1 && gekozen.first() != v->currentIndex()))) {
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
    if (getoetst(m_voor.tabel) && !m_berichtGezien)
        toetsGebleven(m_voor.tabel, m_voor.teken);
}

bool Loper::stopControleren(bool open)
{
    const QStringList schijf = m_v.schijf();
    const bool veranderd = schijf != m_vorigeSchijf;
    m_vorigeSchijf = schijf;
    if (!m_v.direct() && !veranderd)
        return true;
    const QStringList scherm = open ? m_v.scherm() : m_laatsteScherm;
    if (open && m_v.direct())
        m_laatsteScherm = scherm;
    const QString v = verschil(schijf, scherm);
    if (v.isEmpty())
        return true;
    // A window closed by a step that came while another was still on its
    // way (its question just answered): that one finished after the close,
    // and the table the closed window still holds shows what it did.
    if (!open && m_v.direct() && m_schermVoorlopig && m_venster && verschil(schijf, m_v.scherm()).isEmpty())
        return true;
    if (!open && m_v.direct() && !m_sluitScherm.isEmpty() && verschil(schijf, m_sluitScherm).isEmpty())
        return true;
    fout(QStringLiteral("na een stop: ") + v);
    return false;
}

void Loper::toetsGebleven(GridView *v, QChar teken)
{
    if (modaal() && !m_v.deelVenster(modaal()))
        return;   // the key took the user elsewhere: it was no typing
    if (focustabel() != v)
        return;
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
        return fout(QStringLiteral("%1: '%2' getypt, niet in de geopende cel %3").arg(v->objectName(), teken, celnaam(v, i)));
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

} // namespace qortest::willekeurig
