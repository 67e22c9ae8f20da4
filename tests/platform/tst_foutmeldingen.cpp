// Every failure of a library the program handles, fed through the one table:
// the secretary reads what failed, the likely cause and what to check, in
// Dutch, and never the library's own text, which goes to the log.

#include "taalsupport.h"

#include "platform/foutmeldingen.h"

#include <QTest>

#include <curl/curl.h>
#include <sqlite3.h>
#include <zip.h>

#include <cerrno>
#include <cstring>

using namespace qor;
using namespace qor::foutmelding;

namespace {

// What the log received while the test ran.
QStringList &gelogd()
{
    // Filled over the whole run and not emptied between rows, so the checks look at the last entry
    // only.
    static QStringList regels;
    return regels;
}

// Stands in for the message handler during all tests. Messages of other categories are dropped,
// not passed on to the earlier handler, so debug output added while working on these tests does
// not show.
void logvanger(QtMsgType, const QMessageLogContext &context, const QString &tekst)
{
    // The category pointer may be null and is tested first; the QByteArray makes this a comparison
    // of the text, not of two pointers.
    if (context.category && QByteArray(context.category) == "qor.fouten")
        gelogd() << tekst;
}

} // namespace

// Each test is a table of error codes of one library. A row's code goes with a library text into
// the function for that library, and the Melding that comes back goes through controleer(), which
// holds the rules common to all of them; the tests add only what is particular to a row, such as
// the file name or a fixed Dutch phrase.
class TestFoutmeldingen : public QObject {
    Q_OBJECT

    QtMessageHandler m_vorige = nullptr;

    // The message the user reads: each of its parts said, in Dutch, without
    // the library's words; those are in the log.
    void controleer(const Melding &m, const QString &bibliotheektekst)
    {
        // A failing QVERIFY2 in here returns from this helper only: the failure is recorded, but
        // the calling test goes on with its own checks.
        const QString t = m.tekst();
        // Either what failed or its cause is enough, since not every failure has both; the advice
        // on what to check may not be missing.
        QVERIFY2(!m.wat.isEmpty() || !m.oorzaak.isEmpty(), qPrintable(t));
        QVERIFY2(!m.controleer.isEmpty(), qPrintable(t + QStringLiteral(": nothing to check")));
        const QStringList engels = qortest::engelseWoorden(t);
        QVERIFY2(engels.isEmpty(), qPrintable(t + QStringLiteral(" | English: ") + engels.join(u',')));
        // Every string contains the empty one, so without this condition an empty library text
        // would fail the next check.
        if (!bibliotheektekst.isEmpty()) {
            QVERIFY2(!t.contains(bibliotheektekst), qPrintable(t));
            // The function under test must have logged the library's text as its latest message in
            // the category. isEmpty() stands first because last() may not be called on an empty
            // list.
            QVERIFY2(!gelogd().isEmpty() && gelogd().last().contains(bibliotheektekst.trimmed()),
                     qPrintable(gelogd().join(u'\n')));
        }
    }

private slots:
    // qInstallMessageHandler() returns the handler it replaces, which cleanupTestCase() puts back.
    void initTestCase() { m_vorige = qInstallMessageHandler(logvanger); }
    void cleanupTestCase() { qInstallMessageHandler(m_vorige); }

    void curlFailures_data()
    {
        // Enum values travel as int, which QtTest can store without a registration of their types;
        // the test casts them back.
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("dienst");
        QTest::addColumn<QString>("deel");   // a part of the Dutch text that must be there
        // These 32 codes are tried with each of the 6 services, 192 rows in all. Their `deel` is
        // empty, which any text contains, so they are held to the common rules of controleer()
        // only.
        const int codes[] = {CURLE_COULDNT_RESOLVE_HOST, CURLE_COULDNT_RESOLVE_PROXY, CURLE_COULDNT_CONNECT,
                             CURLE_OPERATION_TIMEDOUT, CURLE_PEER_FAILED_VERIFICATION, CURLE_SSL_CACERT_BADFILE,
                             CURLE_SSL_CONNECT_ERROR, CURLE_USE_SSL_FAILED, CURLE_LOGIN_DENIED, CURLE_AUTH_ERROR,
                             CURLE_REMOTE_ACCESS_DENIED, CURLE_REMOTE_DISK_FULL, CURLE_UPLOAD_FAILED,
                             CURLE_QUOTE_ERROR, CURLE_REMOTE_FILE_NOT_FOUND, CURLE_SEND_ERROR, CURLE_RECV_ERROR,
                             CURLE_GOT_NOTHING, CURLE_PARTIAL_FILE, CURLE_WEIRD_SERVER_REPLY, CURLE_SSH,
                             CURLE_TOO_MANY_REDIRECTS, CURLE_HTTP_RETURNED_ERROR, CURLE_UNSUPPORTED_PROTOCOL,
                             CURLE_URL_MALFORMAT, CURLE_READ_ERROR, CURLE_WRITE_ERROR, CURLE_FILESIZE_EXCEEDED,
                             CURLE_ABORTED_BY_CALLBACK, CURLE_FAILED_INIT, CURLE_OUT_OF_MEMORY, CURLE_BAD_FUNCTION_ARGUMENT};
        // The names only label the rows; the index is what becomes Dienst(d). A new service
        // therefore needs its name at the matching place and a higher bound in the loop below.
        const char *diensten[] = {"smtp", "postbus", "ftp", "ftps", "sftp", "web"};
        for (const int code : codes)
            for (int d = 0; d < 6; ++d)
                QTest::addRow("%s %d", diensten[d], code) << code << d << QString();
        // The cases a secretary meets most, said as they are.
        QTest::newRow("no server") << int(CURLE_COULDNT_CONNECT) << int(Dienst::Smtp)
                                   << QStringLiteral("Mailserver localhost (poort 2525) is niet bereikt.");
        // This row and the next share one curl code, yet must read differently: for mail it is
        // about the server's certificate, for SFTP about the host key, as SSH has no certificate
        // authority to blame here.
        QTest::newRow("own CA") << int(CURLE_PEER_FAILED_VERIFICATION) << int(Dienst::Smtp)
                                << QStringLiteral("het certificaat van de server wordt niet vertrouwd");
        QTest::newRow("host key") << int(CURLE_PEER_FAILED_VERIFICATION) << int(Dienst::Sftp)
                                  << QStringLiteral("de sleutel van de server is onbekend of gewijzigd");
        QTest::newRow("password") << int(CURLE_LOGIN_DENIED) << int(Dienst::Postbus)
                                  << QStringLiteral("weigert de inlognaam of het wachtwoord");
        QTest::newRow("slow") << int(CURLE_OPERATION_TIMEDOUT) << int(Dienst::Ftps)
                              << QStringLiteral("antwoordde niet op tijd");
        QTest::newRow("name") << int(CURLE_COULDNT_RESOLVE_HOST) << int(Dienst::Smtp)
                              << QStringLiteral("is niet gevonden");
    }
    void curlFailures()
    {
        QFETCH(int, code);
        QFETCH(int, dienst);
        QFETCH(QString, deel);
        // Built as curl's description of the code plus one fixed detail, the same for every code.
        // The detail writes "port" where the place handed over separately says "poort", so a
        // message that copied the library's text can be told from one that names the server
        // itself.
        const QString bibliotheek = QString::fromUtf8(curl_easy_strerror(CURLcode(code)))
                                    + QStringLiteral(": Failed to connect to localhost port 2525 after 0 ms");
        const Melding m = curl(code, Dienst(dienst), QStringLiteral("localhost (poort 2525)"), bibliotheek);
        controleer(m, bibliotheek);
        QVERIFY2(m.tekst().contains(deel), qPrintable(m.tekst()));
    }

    void zipFailures_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("systeem");
        QTest::addColumn<QString>("deel");
        // Takes every number from the first failure to ZIP_ER_CANCELLED; ZIP_ER_OK, zero, is no
        // failure and stays out. Codes that a libzip numbers after ZIP_ER_CANCELLED are not
        // covered until the bound is raised.
        for (int code = ZIP_ER_MULTIDISK; code <= ZIP_ER_CANCELLED; ++code)
            QTest::addRow("zip %d", code) << code << 0 << QString();
        QTest::newRow("not a zip archive") << int(ZIP_ER_NOZIP) << 0 << QStringLiteral("geen leesbaar zip-archief");
        // The same kind of library failure is explained by the system's errno: here ENOENT must
        // lead to the missing folder, not to a general text about temporary files.
        QTest::newRow("temporary file, no folder")
            << int(ZIP_ER_TMPOPEN) << ENOENT << QStringLiteral("De map waarin het archief moet komen bestaat niet");
        QTest::newRow("write, disk full") << int(ZIP_ER_WRITE) << ENOSPC << QStringLiteral("De schijf is vol.");
        QTest::newRow("open, no rights") << int(ZIP_ER_OPEN) << EACCES << QStringLiteral("geen rechten");
    }
    void zipFailures()
    {
        QFETCH(int, code);
        QFETCH(int, systeem);
        QFETCH(QString, deel);
        zip_error_t e;
        zip_error_init_with_code(&e, code);
        // The text belongs to the zip_error_t, so it is copied into a QString before
        // zip_error_fini() releases it.
        QString bibliotheek = QString::fromUtf8(zip_error_strerror(&e));
        zip_error_fini(&e);
        // Zero means that no system error came along; otherwise its text is added after a colon,
        // as in "...: No space left on device".
        if (systeem)
            bibliotheek += QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(systeem));
        // The namespace keeps this function apart from the struct zip that zip.h declares.
        const Melding m = foutmelding::zip(code, systeem, QStringLiteral("/qor/backup/leden.zip"), bibliotheek);
        controleer(m, bibliotheek);
        QVERIFY2(m.tekst().contains(QStringLiteral("leden.zip")), qPrintable(m.tekst()));
        QVERIFY2(m.tekst().contains(deel), qPrintable(m.tekst()));
    }

    void keyringFailures_data()
    {
        // There is no column for a Dutch phrase here: these rows are held to the common rules
        // only.
        QTest::addColumn<int>("soort");
        QTest::addColumn<QString>("bibliotheek");
        QTest::newRow("not found") << int(Sleutelbosfout::NietGevonden) << QStringLiteral("Entry not found");
        QTest::newRow("cancelled") << int(Sleutelbosfout::DoorGebruikerGeweigerd)
                                   << QStringLiteral("Access to keychain denied");
        // Nearly the same library text comes back in the row "other" under another kind, so the
        // text alone does not tell the two apart.
        QTest::newRow("no collection") << int(Sleutelbosfout::Geweigerd)
                                       << QStringLiteral("Object does not exist at path "
                                                         "\u201c/org/freedesktop/secrets/collection/login\u201d");
        QTest::newRow("no keyring") << int(Sleutelbosfout::GeenSleutelbos)
                                    << QStringLiteral("No keychain service available");
        QTest::newRow("not implemented") << int(Sleutelbosfout::NietMogelijk) << QStringLiteral("Not implemented");
        QTest::newRow("other") << int(Sleutelbosfout::Anders)
                               << QStringLiteral("Object does not exist at path \u201c/org/freedesktop/secrets\u201d");
    }
    void keyringFailures()
    {
        QFETCH(int, soort);
        QFETCH(QString, bibliotheek);
        controleer(sleutelbos(Sleutelbosfout(soort), bibliotheek), bibliotheek);
    }

    // Qt's file errors, with the system's reason in Qt's text where it has one.
    void fileFailures_data()
    {
        QTest::addColumn<int>("actie");
        QTest::addColumn<int>("fout");
        QTest::addColumn<int>("systeem");
        QTest::addColumn<QString>("deel");
        // These 14 errors are tried with 4 actions, 56 rows, all with errno 0 and thus with a
        // library text that gives no reason.
        const QFileDevice::FileError fouten[] = {
            QFileDevice::ReadError,   QFileDevice::WriteError,       QFileDevice::FatalError,
            QFileDevice::ResourceError, QFileDevice::OpenError,      QFileDevice::AbortError,
            QFileDevice::TimeOutError, QFileDevice::UnspecifiedError, QFileDevice::RemoveError,
            QFileDevice::RenameError, QFileDevice::PositionError,    QFileDevice::ResizeError,
            QFileDevice::PermissionsError, QFileDevice::CopyError};
        for (int a = 0; a < 4; ++a)
            for (const auto f : fouten)
                QTest::addRow("action %d error %d", a, int(f)) << a << int(f) << 0 << QString();
        // Action and Qt error stay fixed in these 16 rows, so that only the system's reason
        // varies.
        const int systeem[] = {ENOSPC, EDQUOT, EACCES, EPERM, EROFS, ENOENT, ENOTDIR, EIO,
                               EISDIR, EBUSY, ETXTBSY, EMFILE, ENFILE, ENAMETOOLONG, EEXIST, EXDEV};
        for (const int e : systeem)
            QTest::addRow("errno %d", e) << int(Bestandsactie::Schrijven) << int(QFileDevice::WriteError) << e
                                         << QString();
        // Spans two sentences, what failed and its cause, and so also checks their order and the
        // space between them. The file is named without its folder.
        QTest::newRow("disk full") << int(Bestandsactie::Schrijven) << int(QFileDevice::WriteError) << ENOSPC
                                   << QStringLiteral("lijst.txt kan niet worden geschreven. De schijf is vol.");
        QTest::newRow("temporary") << int(Bestandsactie::Tijdelijk) << int(QFileDevice::OpenError) << ENOENT
                                   << QStringLiteral("kan geen tijdelijk bestand worden gemaakt");
    }
    void fileFailures()
    {
        QFETCH(int, actie);
        QFETCH(int, fout);
        QFETCH(int, systeem);
        QFETCH(QString, deel);
        // bestand() is not given the errno. The reason reaches it only as the system's wording at
        // the end of this text, for example "No space left on device" for ENOSPC, and has to be
        // recognised from that; the check at the end compares the cause with the one systeemfout()
        // gives for the number itself.
        const QString bibliotheek = systeem ? QStringLiteral("Cannot open /qor/output/lijst.txt for output: ")
                                                  + QString::fromLocal8Bit(std::strerror(systeem))
                                            : QStringLiteral("Unknown error");
        const Melding m = bestand(Bestandsactie(actie), QFileDevice::FileError(fout),
                                  QStringLiteral("/qor/output/lijst.txt"), bibliotheek);
        controleer(m, bibliotheek);
        QVERIFY2(m.tekst().contains(deel), qPrintable(m.tekst()));
        // The system's reason is said where it is known.
        if (systeem)
            QCOMPARE(m.oorzaak, systeemfout(systeem).oorzaak);
    }

    void storeFailures_data()
    {
        QTest::addColumn<int>("code");
        // Two of these are extended codes, which carry the primary code in their low byte:
        // SQLITE_IOERR_WRITE is 778, and 778 & 255 is 10, SQLITE_IOERR. They must give a full
        // message just as the primary codes do.
        for (const int code : {SQLITE_ERROR, SQLITE_PERM, SQLITE_BUSY, SQLITE_LOCKED, SQLITE_NOMEM, SQLITE_READONLY,
                               SQLITE_IOERR, SQLITE_IOERR_WRITE, SQLITE_CORRUPT, SQLITE_FULL, SQLITE_CANTOPEN,
                               SQLITE_TOOBIG, SQLITE_CONSTRAINT, SQLITE_CONSTRAINT_UNIQUE, SQLITE_NOTADB,
                               SQLITE_AUTH})
            QTest::addRow("sqlite %d", code) << code;
    }
    void storeFailures()
    {
        QFETCH(int, code);
        // sqlite3_errstr() needs no open database, and SQLite keeps the text it returns, so
        // nothing is freed here.
        const QString bibliotheek = QString::fromUtf8(sqlite3_errstr(code));
        const Melding m = opslag(code, QStringLiteral("/qor/lid.isd"), bibliotheek);
        controleer(m, bibliotheek);
        // The message must say which store failed, as a code such as SQLITE_BUSY can come from any
        // of them.
        QVERIFY2(m.tekst().contains(QStringLiteral("lid.isd")), qPrintable(m.tekst()));
    }
};

// The messages are plain text, so the test runs without a display.
QTEST_GUILESS_MAIN(TestFoutmeldingen)
#include "tst_foutmeldingen.moc"
