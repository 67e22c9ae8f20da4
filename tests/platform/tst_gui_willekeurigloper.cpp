// The random test's driver on a window that keeps asking: the run must end
// with a failure that says so, not wait until the test's time runs out, so
// that a sweep shows it and the shrinker can work on it. And on a window a
// step closes: it opens again, in a run and in its replay alike.

#include "platform/support_willekeurig.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QMessageBox>
#include <QTest>
#include <QWidget>

using namespace qortest::willekeurig;

namespace {

// Any key asks for a file name; a name given brings "bestaat al" and, whatever
// its answer, the file name again, until the name is refused with Escape (as
// a save dialog that will not overwrite). Bounded, so that a driver that
// never ends it shows as a failure of this test, not as a hang.
class Vrager : public QWidget {
public:
    int gevraagd = 0;

protected:
    void keyPressEvent(QKeyEvent *) override
    {
        for (; gevraagd < 300; ++gevraagd) {
            QDialog naam(this);
            naam.setWindowTitle(QStringLiteral("Exporteren"));
            auto *veld = new QLineEdit(QStringLiteral("export.grd"), &naam);
            auto *knoppen = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &naam);
            auto *opmaak = new QVBoxLayout(&naam);
            opmaak->addWidget(veld);
            opmaak->addWidget(knoppen);
            connect(knoppen, &QDialogButtonBox::accepted, &naam, &QDialog::accept);
            connect(knoppen, &QDialogButtonBox::rejected, &naam, &QDialog::reject);
            veld->setFocus();
            if (naam.exec() != QDialog::Accepted)
                return;
            QMessageBox::question(this, QStringLiteral("Exporteren"), QStringLiteral("Het bestand bestaat al. Vervangen?"),
                                  QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        }
    }
};

class VragerProef : public Proefvenster {
public:
    QString openen() override
    {
        m_w = std::make_unique<Vrager>();
        m_w->setFocusPolicy(Qt::StrongFocus);
        m_w->resize(200, 100);
        m_w->show();
        m_w->activateWindow();
        m_w->setFocus();
        return QTest::qWaitForWindowActive(m_w.get()) ? QString() : QStringLiteral("niet actief");
    }
    void afbreken() override
    {
        if (m_w)
            m_gevraagd = m_w->gevraagd;
        m_w.reset();
    }
    QWidget *venster() const override { return m_w.get(); }
    int gevraagd() const { return m_gevraagd; }

private:
    std::unique_ptr<Vrager> m_w;
    int m_gevraagd = 0;
};

// A window that takes digits, stores the number on Enter and closes on
// Escape. Opened again, it reads the number back from the "disk"; `scheef`
// makes that reading wrong, a fault a run reaches only through a reopen.
class Teller : public QWidget {
public:
    Teller(int nr, QStringList &toetsen, int &schijf) : m_nr(nr), m_toetsen(toetsen), m_schijf(schijf) {}
    int getoond = 0;

protected:
    void keyPressEvent(QKeyEvent *e) override
    {
        if (e->key() == Qt::Key_Escape)
            close();
        else if (e->key() == Qt::Key_Return)
            m_schijf = getoond;
        else if (!e->text().isEmpty() && e->text().at(0).isDigit())
            m_toetsen << QStringLiteral("%1:%2").arg(m_nr).arg(e->text());
    }

private:
    int m_nr;
    QStringList &m_toetsen;
    int &m_schijf;
};

class TellerProef : public Proefvenster {
public:
    explicit TellerProef(bool scheef) : m_scheef(scheef) {}
    QStringList toetsen;
    int geopend = 0;

    QString openen() override { return tonen(); }
    void afbreken() override { m_w.reset(); }
    QWidget *venster() const override { return m_w.get(); }
    bool kanHeropenen() const override { return true; }
    QString heropenen() override { return tonen(); }
    QStringList schijf() override { return {QString::number(m_schijf)}; }
    QStringList scherm() override { return {QString::number(m_w ? m_w->getoond : m_schijf)}; }

private:
    QString tonen()
    {
        m_w = std::make_unique<Teller>(++geopend, toetsen, m_schijf);
        m_w->getoond = m_schijf + (m_scheef && geopend > 1 ? 1 : 0);
        m_w->setFocusPolicy(Qt::StrongFocus);
        m_w->resize(200, 100);
        m_w->show();
        m_w->activateWindow();
        m_w->setFocus();
        return QTest::qWaitForWindowActive(m_w.get()) ? QString() : QStringLiteral("niet actief");
    }

    bool m_scheef;
    int m_schijf = 0;
    std::unique_ptr<Teller> m_w;
};

} // namespace

class TestGuiWillekeurigLoper : public QObject {
    Q_OBJECT
private slots:
    // Enter on the name and "Nee" on "bestaat al" for ever: the driver
    // either ends the questions as a user would (Escape on the name) or
    // fails the run saying why, and in either case within seconds.
    void questionsThatComeBackEnd()
    {
        VragerProef proef;
        QStringList verslag;
        QElapsedTimer klok;
        klok.start();
        // Steps 0..5 of seed 1 hold keys: the first one starts the questions.
        const QString fout = naspelen(proef, 1, {0, 1, 2, 3, 4, 5}, &verslag);
        const QString wat = fout + QStringLiteral("\n  ") + verslag.join(QStringLiteral("\n  "));
        QVERIFY2(proef.gevraagd() < 300, qPrintable(wat));
        QVERIFY2(fout.isEmpty() || fout.contains(QStringLiteral("zonder einde"))
                     || fout.contains(QStringLiteral("Enter noch Escape")),
                 qPrintable(wat));
        QVERIFY2(klok.elapsed() < 30000, qPrintable(QString::number(klok.elapsed())));
    }

    // A step that closes the window: the window is opened again and the
    // steps after it go into the new one; replaying the same steps makes the
    // same reopen, so a fault reached only through it is found again, and
    // is gone without the closing step.
    void aClosedWindowOpensAgainInTheReplay()
    {
        const QList<Stap> stappen = reeks(1, 200, false);
        QList<int> voor, na;
        int escape = -1;
        for (const Stap &s : stappen) {
            if (s.soort == Soort::Escape && escape < 0 && voor.size() >= 2)
                escape = s.nr;
            else if (s.soort == Soort::Cijfer && (escape < 0 ? voor : na).size() < 2)
                (escape < 0 ? voor : na) << s.nr;
        }
        QVERIFY(escape >= 0 && na.size() == 2);
        const QString cijfer = QStringLiteral("%1:%2");
        const auto c = [&](int nr, int stap) { return cijfer.arg(nr).arg(stappen.at(stap).a % 10); };
        const QList<int> metSluiten = voor + QList<int>{escape} + na;

        TellerProef goed(false);
        QStringList verslag;
        const QString fout = naspelen(goed, 1, metSluiten, &verslag);
        QVERIFY2(fout.isEmpty(), qPrintable(fout));
        QCOMPARE(goed.geopend, 2);
        QCOMPARE(goed.toetsen, (QStringList{c(1, voor[0]), c(1, voor[1]), c(2, na[0]), c(2, na[1])}));
        QVERIFY(verslag.contains(QStringLiteral("    (venster gesloten en opnieuw geopend)")));

        TellerProef scheef(true);
        QVERIFY(naspelen(scheef, 1, metSluiten, nullptr).startsWith(QStringLiteral("na een stop")));
        TellerProef zonderSluiten(true);
        QVERIFY(naspelen(zonderSluiten, 1, voor + na, nullptr).isEmpty());
        QCOMPARE(zonderSluiten.geopend, 1);
    }
};

QTEST_MAIN(TestGuiWillekeurigLoper)
#include "tst_gui_willekeurigloper.moc"
