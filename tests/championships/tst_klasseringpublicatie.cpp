// The running classification as published: the layout of "klassering.txt"
// and its upload by FTP or SFTP to real servers on 127.0.0.1, with the
// arrivals window's caption texts.

#include "championships/klassering.h"
#include "championships/klasseringpublicatie.h"
#include "core/settings.h"
#include "exchange/koppelingen.h"
#include "exchange/overdracht.h"
#include "platform/clock.h"
#include "platform/faults.h"
#include "platform/grid.h"

#include "core/support_smtp.h"
#include "coresupport.h"
#include "platform/support_ftp.h"

#include <QDir>
#include <QTest>

using namespace qor;
namespace kol = klassering::kol;

namespace {

// 14 June 2025 is a Saturday, which is where the "za" in the heading of kVerwacht comes from. The
// pigeons are clocked on that same day, so their lines carry "za" as well. Change this date only
// together with the expected lines.
const QDateTime kLos(QDate(2025, 6, 14), QTime(7, 30));
// The time the fixed clock gives. gereed() spells it out as "14-06-2025 11:00:05", so the two must
// be changed together.
const QDateTime kNu(QDate(2025, 6, 14), QTime(11, 0, 5));

// Three clocked pigeons, one of them without a speed.
void klasseringstabel(Grid &t)
{
    // Row 0 is left for the headings and the pigeons start at row 1, which is why three pigeons
    // need four rows.
    t.setCols(kol::Kolommen);
    t.setRows(4);
    // Each row covers a case of the layout. The first name has 26 characters and is cut to
    // "Jansen-de Vries, Hen"; speed 1234.567 becomes 1234.57 and 987.1 becomes 987.10. The second
    // pigeon has speed 0 and drops out, but the places are not renumbered: the list goes from 1 to
    // 3.
    const QList<QStringList> rijen = {
        {"1", "Jansen-de Vries, Hendrikus", "Ede", "R 1234567", "123456", "14-06-2025 10:23:45", "1234.567", "3",
         "12345678"},
        {"2", "Niet Geklokt", "Ede", "R 2024 1111111", "100000", "", "0", "1", "99999999"},
        {"3", "Pietersen", "Epe", "R 2024 7654321", "98765", "14-06-2025 10:59:59", "987.1", "12", "87654321"},
    };
    for (int r = 0; r < rijen.size(); ++r)
        for (int c = 0; c < rijen.at(r).size(); ++c)
            t.setTextMatrix(r + 1, c, rijen.at(r).at(c));
}

// The participants: member number in column 1, pigeons entered in column 6;
// a member's first row counts.
void deelnemerstabel(Grid &d)
{
    d.setCols(7);
    d.setRows(4);
    // Member 12345678 stands here twice, so the expected 12 proves that the first row wins over
    // the 40. Member 87654321 is absent on purpose and gets 0 in the last column. The 5 of
    // 99999999 never shows, since that member's only pigeon has no speed.
    const QList<QPair<QString, QString>> rijen = {{"99999999", "5"}, {"12345678", "12"}, {"12345678", "40"}};
    for (int r = 0; r < rijen.size(); ++r) {
        d.setTextMatrix(r + 1, 1, rijen.at(r).first);
        d.setTextMatrix(r + 1, 6, rijen.at(r).second);
    }
}

// The lines stand here without line ends, as publicatieregels() returns them; sftp() adds the line
// ends itself when it compares the written file.
const QStringList kVerwacht = {
    QStringLiteral("wedvlucht: Orleans, gelost: za 14/jun/2025 07:30 uur"),
    QString(),
    QStringLiteral("  No Naam                 Alu-ring Afstand Zuivere-tijd Snelheid Get Mee"),
    QString(72, u'-'),
    QStringLiteral("   1 Jansen-de Vries, Hen  1234567  123456  za 10:23:45  1234.57   3  12"),
    QStringLiteral("   3 Pietersen           2024 7654321   98765  za 10:59:59   987.10  12   0"),
    QString(),
    QStringLiteral("Aan deze klassering kunnen geen rechten worden ontleend"),
};

} // namespace

class TestKlasseringpublicatie : public QObject {
    Q_OBJECT

    std::unique_ptr<qortest::SmtpCertificaat> m_ca;
    // The server is started with a plain pointer to m_ca. Members are destroyed in reverse order,
    // so m_ca has to stay declared above it to outlive it.
    std::unique_ptr<qortest::FtpServer> m_ftps;
    std::unique_ptr<qortest::SftpServer> m_sftp;
    std::unique_ptr<qortest::ProgramFolder> m_folder;
    Grid m_deelnemers, m_klassering;
    QStringList m_captions;

    // Gives a new value at each call, but with a pointer to m_deelnemers and a caption function
    // that captures this, so it must not outlive the test object. Captions are appended and not
    // overwritten, which lets the tests check their order and number.
    Klasseringpublicatie publicatie()
    {
        Klasseringpublicatie p;
        p.wedvluchtnaam = QStringLiteral("Orleans");
        p.losdatum = kLos;
        p.deelnemers = &m_deelnemers;
        p.caption = [this](const QString &t) { m_captions << t; };
        return p;
    }

    // Writes one key in the FTP section of the program's ini file. A later call for the same key
    // replaces the value, which sftp() uses to switch to another fingerprint halfway.
    static void zet(const QString &sleutel, const QString &waarde)
    {
        qortest::fixture(schrijfini(inipad(), QStringLiteral("FTP"), sleutel, waarde), QStringLiteral("schrijfini"));
    }

    // Reads the running server's data, so m_sftp must have been started before. The port written
    // is 22 and not the server's real one, because this setting selects the protocol; the real
    // port goes in through naar().
    void sftpInstellingen()
    {
        zet(QStringLiteral("URL"), QStringLiteral("127.0.0.1"));
        zet(QStringLiteral("Inlognaam"), m_sftp->gebruiker);
        zet(QStringLiteral("Poort"), QStringLiteral("22"));
        zet(QStringLiteral("Map"), m_sftp->map());
        zet(QStringLiteral("SFTPvingerafdruk"), m_sftp->vingerafdruk);
        zet(QStringLiteral("SFTPsleutelbestand"), m_sftp->sleutelbestand);
    }

    // Carries the port the test server really listens on, apart from the port in the ini file. The
    // short limits, 5 seconds to connect and 20 in total, keep a transfer that hangs from holding
    // up the test run.
    overdracht::Opties naar(int poort) const
    {
        overdracht::Opties o;
        o.poort = poort;
        o.verbindSeconden = 5;
        o.totaalSeconden = 20;
        return o;
    }

    // Takes the path from publicatiebestand() at the moment of the call, so call it while the
    // program folder of the publication is still in place.
    QString gereed() const
    {
        return QStringLiteral("Klokken lichten, bezig met:  Orleans.  Verzenden van ")
               + QDir::toNativeSeparators(klassering::publicatiebestand())
               + QStringLiteral(" is gereed. [ 14-06-2025 11:00:05 ]");
    }

private slots:
    // The grids are filled once, as the tests only hand them on for publishing and do not alter
    // them.
    void initTestCase()
    {
        deelnemerstabel(m_deelnemers);
        klasseringstabel(m_klassering);
        Clock::setInstance(std::make_shared<FixedClock>(kNu));
    }

    // The captions are emptied for each test because ftp() and anderePoort() compare the whole
    // list; one text left from an earlier test would fail them.
    void init()
    {
        m_folder = std::make_unique<qortest::ProgramFolder>();
        qortest::freshProgram(*m_folder);
        m_captions.clear();
    }

    // The password source sits in a global object. It is reset here and not at the end of ftp(),
    // because a failed check leaves a test function at once while cleanup() still runs.
    void cleanup() { exchange::koppelingen().ftpwachtwoordbron = {}; }

    void cleanupTestCase()
    {
        // The clock and the environment variable belong to the whole process, so both are put back
        // when the last test is done.
        Clock::setInstance(nullptr);
        qunsetenv("QOR_FTP_CAFILE");
    }

    // Heading and hyphens 72 wide, pigeons without a speed left out, names
    // cut to 20, the ring without its first character, the entered pigeons
    // of the member's first participant row.
    void layout()
    {
        const QStringList regels = klassering::publicatieregels(m_klassering, &m_deelnemers,
                                                                QStringLiteral("Orleans"), kLos);
        QCOMPARE(regels, kVerwacht);
        QCOMPARE(regels.at(2).size(), 72);
        QCOMPARE(regels.at(3).size(), 72);
    }

    // Port 22: written and sent by SFTP; the caption follows the steps and
    // ends with the success text.
    void sftp()
    {
        QOR_VEREIST_UPLOADSERVERS();
        QString waarom;
        m_sftp = qortest::SftpServer::start(&waarom);
        QVERIFY2(m_sftp, qPrintable(waarom));
        sftpInstellingen();
        klassering::publiceren(m_klassering, publicatie(), naar(m_sftp->poort));
        const QByteArray lokaal = qortest::readAll(klassering::publicatiebestand());
        // join() puts a line end only between the lines; the extra one closes the last line. The
        // file is Latin-1 with CR LF, and the copy on the server must be equal to it byte for
        // byte.
        QCOMPARE(lokaal, QStringList(kVerwacht).join(QStringLiteral("\r\n")).toLatin1() + "\r\n");
        QCOMPARE(qortest::readAll(QDir(m_sftp->map()).filePath(QStringLiteral("klassering.txt"))), lokaal);
        QVERIFY(m_captions.contains(QStringLiteral("Verbonden met provider")));
        QVERIFY(m_captions.contains(QStringLiteral("Klaar met bewerking!")));
        QCOMPARE(m_captions.last(), gereed());

        // A file that could not be written is not sent: the older one on the
        // disk would show members a classification that is no longer true.
        QVERIFY(QFile::remove(QDir(m_sftp->map()).filePath(QStringLiteral("klassering.txt"))));
        m_captions.clear();
        {
            // The write fault lasts only as long as this object, hence the block around it.
            // Without the block the zet() further down would still run under the fault.
            faults::FailingWrites vol(faults::Writer::File);
            klassering::publiceren(m_klassering, publicatie(), naar(m_sftp->poort));
        }
        QVERIFY(QDir(m_sftp->map()).isEmpty());
        // Exactly one caption: the error comes before any connection, so no step such as
        // "Verbonden met provider" precedes it.
        QCOMPARE(m_captions.size(), 1);
        QVERIFY2(m_captions.last().startsWith(QStringLiteral("klokken lichten:  Orleans. Fout opgetreden Error : ")),
                 qPrintable(m_captions.last()));
        QVERIFY(m_captions.last().contains(QLatin1String("kon niet worden geschreven")));

        // Another host key: nothing sent, the error in the caption.
        QDir(m_sftp->map()).removeRecursively();
        // The folder is made anew so that anything found in it must come from the next call.
        // Writing the local file works again here, which leaves the refused key as the reason that
        // nothing arrives.
        QDir().mkpath(m_sftp->map());
        zet(QStringLiteral("SFTPvingerafdruk"), m_sftp->andereVingerafdruk);
        m_captions.clear();
        klassering::publiceren(m_klassering, publicatie(), naar(m_sftp->poort));
        QVERIFY(QDir(m_sftp->map()).isEmpty());
        QVERIFY2(m_captions.last().startsWith(QStringLiteral("klokken lichten:  Orleans. Fout opgetreden Error : 60 -- "
                                                             "SFTP-server 127.0.0.1 is geweigerd: de sleutel van de server is onbekend of gewijzigd")),
                 qPrintable(m_captions.last()));
    }

    // Port 21: by FTP with TLS, the password from the keyring source; FTP
    // itself shows no steps.
    void ftp()
    {
        QOR_VEREIST_UPLOADSERVERS();
        m_ca = std::make_unique<qortest::SmtpCertificaat>();
        QVERIFY(m_ca->ok());
        qputenv("QOR_FTP_CAFILE", m_ca->cert().toLocal8Bit());
        QString waarom;
        m_ftps = qortest::FtpServer::start(m_ca.get(), &waarom);
        QVERIFY2(m_ftps, qPrintable(waarom));
        // The target folder is created beforehand under the server's root; the setting "Map" below
        // names it relative to that root.
        QVERIFY(QDir(m_ftps->map()).mkpath(QStringLiteral("uitslagen")));
        zet(QStringLiteral("URL"), QStringLiteral("127.0.0.1"));
        zet(QStringLiteral("Inlognaam"), qortest::FtpServer::kUser);
        zet(QStringLiteral("Poort"), QStringLiteral("21"));
        zet(QStringLiteral("Map"), QStringLiteral("uitslagen"));
        // The password comes from this function and is not written to the ini file with the other
        // settings.
        exchange::koppelingen().ftpwachtwoordbron = [] { return qortest::FtpServer::kPassword; };
        klassering::publiceren(m_klassering, publicatie(), naar(m_ftps->poort));
        QCOMPARE(qortest::readAll(QDir(m_ftps->map()).filePath(QStringLiteral("uitslagen/klassering.txt"))),
                 qortest::readAll(klassering::publicatiebestand()));
        QCOMPARE(m_captions, QStringList{gereed()});
    }

    // Any other port: the file is still written, nothing is sent and the
    // caption stays.
    void anderePoort()
    {
        zet(QStringLiteral("URL"), QStringLiteral("127.0.0.1"));
        zet(QStringLiteral("Poort"), QStringLiteral("2121"));
        // Removed first, so that the file read below can only have been written by this call.
        QFile::remove(klassering::publicatiebestand());
        // No server is started for this test; the 1 merely fills the argument, as port 2121 in the
        // settings should keep any transfer from starting.
        klassering::publiceren(m_klassering, publicatie(), naar(1));
        QVERIFY(qortest::readAll(klassering::publicatiebestand()).startsWith("wedvlucht: Orleans"));
        QVERIFY(m_captions.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestKlasseringpublicatie)
#include "tst_klasseringpublicatie.moc"
