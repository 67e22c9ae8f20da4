// A restart that the program makes itself does not ask the password again:
// the proof goes through a user-only file, never the command line, and holds
// once, for the same program folder, for a short time only.

#include "core/globals.h"
#include "core/startup.h"

#include "coresupport.h"

#include <QFile>
#include <QTest>

#include <sys/stat.h>

using namespace qor;

// Checks how a restart hands over an accepted password. Each test writes a proof file, through
// herstart() or directly, then checks whether herstartbewijsopnemen() takes it. The restart seam
// is replaced before each test, so herstart() runs here without launching a program or ending the
// test process. The proof's path depends on the global program folder, so tests share that state
// and the file is cleared around each one.
class TestHerstart : public QObject {
    Q_OBJECT
    std::unique_ptr<qortest::ProgramFolder> m_folder;
    RestartSeam m_saved;
    QStringList m_arguments;

    void herstartMet(bool geaccepteerd)
    {
        globals().paswoordgeaccepteerd = geaccepteerd;
        herstart();
    }

private slots:
    void init()
    {
        m_folder = std::make_unique<qortest::ProgramFolder>();
        qortest::freshProgram(*m_folder);
        // Saved before the fakes go in; cleanup() puts the whole seam back.
        m_saved = restartSeam();
        m_arguments.clear();
        restartSeam().start = [this](const QString &, const QStringList &a) {
            m_arguments = a;
            return true;
        };
        restartSeam().quit = [] {};
        QFile::remove(herstartbewijspad());
    }
    void cleanup()
    {
        QFile::remove(herstartbewijspad());
        restartSeam() = m_saved;
        m_folder.reset();
    }

    void proofHoldsOnceAndNeverOnTheCommandLine()
    {
        herstartMet(true);
        // Comparing the whole list, leading blank included, shows that nothing about the proof
        // travels as an argument.
        QCOMPARE(m_arguments, QStringList{" RESTART"});
        const QFileInfo info(herstartbewijspad());
        QVERIFY(info.exists());
        QCOMPARE(info.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
                 QFile::Permissions());
        QVERIFY(herstartbewijsopnemen());
        QVERIFY(!QFile::exists(herstartbewijspad()));
        QVERIFY(!herstartbewijsopnemen());   // a second start asks again
    }

    void noProofWithoutAcceptedPassword()
    {
        herstartMet(false);
        QVERIFY(!QFile::exists(herstartbewijspad()));
        QVERIFY(!herstartbewijsopnemen());
    }

    void failedStartLeavesNoProof()
    {
        // Overrides the succeeding fake from init(), so herstart() sees a launch that failed.
        restartSeam().start = [](const QString &, const QStringList &) { return false; };
        herstartMet(true);
        QVERIFY(!QFile::exists(herstartbewijspad()));
    }

    void refusedProofs_data()
    {
        QTest::addColumn<QString>("fout");
        QTest::newRow("readable by others") << "mode";
        QTest::newRow("too old") << "old";
        QTest::newRow("another program folder") << "folder";
    }
    void refusedProofs()
    {
        QFETCH(QString, fout);
        // Written without herstart(), so each row starts from a valid proof and spoils one
        // property.
        QVERIFY(herstartbewijsschrijven());
        const QByteArray pad = QFile::encodeName(herstartbewijspad());
        if (fout == "mode") {
            QVERIFY(::chmod(pad.constData(), 0644) == 0);
        } else if (fout == "old") {
            QFile f(herstartbewijspad());
            QVERIFY(f.open(QIODevice::ReadOnly));
            QByteArray inhoud = f.readAll();
            f.close();
            const qint64 toen = QDateTime::currentSecsSinceEpoch() - 120;
            // Keeps the first line with its newline and replaces the time after it by one 120
            // seconds back. Rewriting the existing file leaves its mode alone, so only the age is
            // wrong.
            inhoud = inhoud.left(inhoud.indexOf('\n') + 1) + QByteArray::number(toen);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(inhoud);
            f.close();
        } else {
            // The proof of one installation does not open another.
            const QString pad1 = herstartbewijspad();
            globals().programmapad += QStringLiteral("/elders");
            QVERIFY(pad1 != herstartbewijspad());
            // Moved to where the changed folder looks; otherwise the refusal would only show that
            // no file was there.
            QVERIFY(QFile::rename(pad1, herstartbewijspad()));
        }
        QVERIFY(!herstartbewijsopnemen());
        // A refused proof is used up too, so it cannot be tried again.
        QVERIFY(!QFile::exists(herstartbewijspad()));
    }
};

QTEST_GUILESS_MAIN(TestHerstart)
#include "tst_herstart.moc"
