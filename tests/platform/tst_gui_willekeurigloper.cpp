// The random test's driver on a window that keeps asking: the run must end
// with a failure that says so, not wait until the test's time runs out, so
// that a sweep shows it and the shrinker can work on it.

#include "platform/support_willekeurig.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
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
};

QTEST_MAIN(TestGuiWillekeurigLoper)
#include "tst_gui_willekeurigloper.moc"
