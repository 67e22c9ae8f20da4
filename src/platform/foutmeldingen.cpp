/*
 * Turns error codes of libcurl, libzip, SQLite, the keyring and Qt's file classes into a Dutch
 * message of up to three parts: what failed, the cause, and what the user can check. Each
 * translator first logs the library's own text with its code, then picks the message in a switch,
 * with a general message for codes that have no case. An errno has its own table, systeemfout(),
 * whose cause and advice the file translator, and the zip translator for disk failures, prefer
 * over their own. Melding::tekst() joins the parts for display.
 */
#include "platform/foutmeldingen.h"

#include <QDir>

#include <curl/curl.h>
#include <sqlite3.h>
#include <zip.h>

#include <cerrno>
#include <cstring>

// Logging rules select these lines by the name "qor.fouten", so a rule such as
// qor.fouten.warning=false stops working when the name changes.
Q_LOGGING_CATEGORY(qorFouten, "qor.fouten")

namespace qor::foutmelding {

namespace {

// Gives a path the separators of the platform: on Windows slashes become backslashes, on Linux
// nothing changes.
QString pad(const QString &p)
{
    return QDir::toNativeSeparators(p);
}

// The advice for when nothing better is known; zip(), bestand() and opslag() share it in their
// fallbacks.
const QString kOpnieuw = QStringLiteral("Probeer het opnieuw; gebeurt het weer, sluit dan het programma, start het "
                                        "opnieuw en meld welke opdracht dit gaf.");

// A library's own text goes to the log, with its code, for whoever looks
// into it later; the message never shows it.
void loggen(const char *bibliotheek, int code, const QString &tekst)
{
    // noquote() keeps QDebug from quoting the text and escaping its special characters; trimmed()
    // drops a line break at the end of the library's text.
    qCWarning(qorFouten).noquote() << bibliotheek << code << tekst.trimmed();
}

// The system's reason found in a text of Qt or a library, which writes it
// as the C library does ("No space left on device").
int errnoUitTekst(const QString &tekst)
{
    // The same errors as the cases of systeemfout(). An errno added there is recognised in a text
    // only when it is added here too.
    static const int bekend[] = {ENOSPC, EDQUOT, EACCES, EPERM,  EROFS,        ENOENT, ENOTDIR, EIO,
                                 EISDIR, EBUSY,  ETXTBSY, EMFILE, ENFILE, ENAMETOOLONG, EEXIST, EXDEV};
    // Each number is turned back into words by strerror() and looked for in the text, which works
    // as long as both were written in the same language. The first hit wins: "x: No space left on
    // device" gives ENOSPC at the first entry.
    for (const int e : bekend)
        if (tekst.contains(QString::fromLocal8Bit(std::strerror(e)), Qt::CaseInsensitive))
            return e;
    // systeemfout() has no case for 0 and returns an empty Melding, by which bestand() sees that
    // it must go by the FileError instead.
    return 0;
}

// Gives the subject that opens a sentence: the kind of server with its name, or with the article
// "De" when the name is empty or only spaces. Smtp with " x " gives "Mailserver x"; with "" it
// gives "De mailserver".
QString serverNaam(Dienst dienst, const QString &server)
{
    const QString s = server.trimmed();
    // There is no default, so a compiler that warns about unhandled enum values points here when a
    // Dienst is added. Without a case, such a value would get the bare server name from the last
    // return.
    switch (dienst) {
    case Dienst::Smtp: return s.isEmpty() ? QStringLiteral("De mailserver") : QStringLiteral("Mailserver %1").arg(s);
    case Dienst::Postbus: return s.isEmpty() ? QStringLiteral("De postbus") : QStringLiteral("Postbusserver %1").arg(s);
    case Dienst::Ftp:
    case Dienst::Ftps: return s.isEmpty() ? QStringLiteral("De FTP-server") : QStringLiteral("FTP-server %1").arg(s);
    case Dienst::Sftp: return s.isEmpty() ? QStringLiteral("De SFTP-server") : QStringLiteral("SFTP-server %1").arg(s);
    case Dienst::Web: return s.isEmpty() ? QStringLiteral("De website") : QStringLiteral("Website %1").arg(s);
    }
    return s;
}

// "Mailserver x" in the middle of a sentence.
QString klein(const QString &naam)
{
    return naam.isEmpty() ? naam : naam.at(0).toLower() + naam.mid(1);
}

// The phrase must read well both after "Controleer" and after "in", because curl() puts it in both
// places: "Controleer %1." and "Controleer de poort in %1.".
QString instellingen(Dienst dienst)
{
    return dienst == Dienst::Web ? QStringLiteral("het webadres in de instellingen")
                                 : QStringLiteral("de e-mail- en FTP-instellingen");
}

} // namespace

// What failed and its cause share a line; the advice goes on the next. Each part may be empty, and
// a separator is added only when something stands before it. So systeemfout(ENOSPC), which has no
// wat, starts with "De schijf is vol." without a leading space, and an empty Melding gives an
// empty text.
QString Melding::tekst() const
{
    QString t = wat;
    if (!oorzaak.isEmpty())
        t += (t.isEmpty() ? QString() : QStringLiteral(" ")) + oorzaak;
    if (!controleer.isEmpty())
        t += (t.isEmpty() ? QString() : QStringLiteral("\n")) + controleer;
    return t;
}

// Translates an errno into a cause and an advice. The first field, wat, stays empty, because an
// errno does not tell which action failed; zip() and bestand() put their own there. For 0 or a
// number without a case all fields are empty. Those callers test oorzaak for that, so a new case
// must fill oorzaak or it is ignored.
Melding systeemfout(int e)
{
    switch (e) {
    case ENOSPC:
    // A user over his quota can write no more than on a full disk, and deleting files helps in the
    // same way, so both share a text.
    case EDQUOT:
        return {QString(), QStringLiteral("De schijf is vol."),
                QStringLiteral("Maak ruimte vrij op de schijf (b.v. oude backups of lijsten verwijderen) en probeer "
                               "het opnieuw.")};
    case EACCES:
    case EPERM:
        return {QString(), QStringLiteral("Het programma heeft daar geen rechten."),
                QStringLiteral("Controleer de rechten van de map, of kies een andere map.")};
    case EROFS:
        return {QString(), QStringLiteral("De schijf of USB-stick kan alleen gelezen worden."),
                QStringLiteral("Controleer of de USB-stick tegen schrijven beveiligd is, of kies een andere schijf.")};
    case ENOENT:
    // ENOTDIR means that a part of the path that should be a folder is a file; for the user the
    // folder he named is then just as absent.
    case ENOTDIR:
        return {QString(), QStringLiteral("De map of het bestand bestaat niet (meer)."),
                QStringLiteral("Controleer of de map bestaat en of een USB-stick of netwerkschijf nog aangesloten "
                               "is.")};
    case EIO:
        return {QString(), QStringLiteral("De schijf of USB-stick gaf een lees- of schrijffout."),
                QStringLiteral("Controleer of de USB-stick goed vastzit, of probeer een andere schijf.")};
    case EISDIR:
        return {QString(), QStringLiteral("Er staat een map met die naam."),
                QStringLiteral("Kies een andere naam voor het bestand.")};
    case EBUSY:
    case ETXTBSY:
        return {QString(), QStringLiteral("Het bestand is in gebruik."),
                QStringLiteral("Sluit het andere programma dat het bestand open heeft en probeer het opnieuw.")};
    // EMFILE is the limit of this process, ENFILE that of the whole system. Closing the program
    // gives back the files it holds in both cases, hence one advice.
    case EMFILE:
    case ENFILE:
        return {QString(), QStringLiteral("Er staan te veel bestanden tegelijk open."),
                QStringLiteral("Sluit het programma, start het opnieuw en probeer het nog eens.")};
    case ENAMETOOLONG:
        return {QString(), QStringLiteral("De naam van het bestand of de map is te lang."),
                QStringLiteral("Kies een kortere naam of een map dichter bij de hoofdmap.")};
    case EEXIST:
        return {QString(), QStringLiteral("Er staat al een bestand met die naam."),
                QStringLiteral("Kies een andere naam of verwijder het oude bestand eerst.")};
    // A rename works only within one file system; a move to another disk would need a copy, so the
    // advice is to stay on the same disk.
    case EXDEV:
        return {QString(), QStringLiteral("Het bestand kan niet naar een andere schijf worden verplaatst."),
                QStringLiteral("Kies een map op dezelfde schijf als het programma.")};
    default: break;
    }
    return {};
}

// Chooses the text by libcurl's result code and words it for the service: wie is the subject, inst
// the place of the settings. Where one code has different causes per service, the case itself
// splits on dienst, as for a refused key or certificate. Call it only after a failure: CURLE_OK
// has no case and would come out as "mislukt (foutnummer 0)".
Melding curl(int code, Dienst dienst, const QString &server, const QString &bibliotheektekst)
{
    // curl_easy_strerror() gives the fixed text of the code, so the log still names the error when
    // the caller passes an empty text.
    loggen("libcurl", code, QString::fromUtf8(curl_easy_strerror(CURLcode(code))) + QStringLiteral(": ")
                                + bibliotheektekst);
    const QString wie = serverNaam(dienst, server);
    const QString inst = instellingen(dienst);
    // Used for the TLS failures alone: the mail services get the usual ports for sending as a
    // hint, the others only the advice to check the port.
    const bool mail = dienst == Dienst::Smtp || dienst == Dienst::Postbus;
    switch (CURLcode(code)) {
    case CURLE_COULDNT_RESOLVE_HOST:
        return {QStringLiteral("%1 is niet gevonden.").arg(wie),
                QStringLiteral("De naam is waarschijnlijk verkeerd gespeld, of de computer is niet met internet "
                               "verbonden."),
                QStringLiteral("Controleer de naam van de server in %1 en de internetverbinding.").arg(inst)};
    case CURLE_COULDNT_RESOLVE_PROXY:
        return {QStringLiteral("De proxyserver van deze computer is niet gevonden."),
                QStringLiteral("De proxy-instelling van het systeem noemt een server die niet bestaat."),
                QStringLiteral("Controleer de proxy-instellingen van het systeem.")};
    case CURLE_COULDNT_CONNECT:
        return {QStringLiteral("%1 is niet bereikt.").arg(wie),
                QStringLiteral("De server staat uit, de poort klopt niet, of een firewall houdt de verbinding "
                               "tegen."),
                QStringLiteral("Controleer de server en de poort in %1, en de internetverbinding.").arg(inst)};
    // A wrong port can end here as well as in CURLE_COULDNT_CONNECT: a firewall that drops packets
    // silently sends no refusal, so the attempt lasts until the time limit. That is why this
    // advice names the port too.
    case CURLE_OPERATION_TIMEDOUT:
        return {QStringLiteral("%1 antwoordde niet op tijd.").arg(wie),
                QStringLiteral("De server of de internetverbinding is traag of overbelast, of de poort klopt "
                               "niet."),
                QStringLiteral("Probeer het over enkele minuten opnieuw; controleer de poort in %1.").arg(inst)};
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        // libcurl reports a refused SSH host key with the same code as a refused TLS certificate.
        // SFTP has no certificates, so it must be handled before the general text, which would
        // send the user looking for a CA file.
        if (dienst == Dienst::Sftp)
            return {QStringLiteral("%1 is geweigerd: de sleutel van de server is onbekend of gewijzigd.").arg(wie),
                    QStringLiteral("Dat gebeurt als de server vernieuwd is, of als een andere computer zich voor "
                                   "de server uitgeeft."),
                    QStringLiteral("Vraag de beheerder van de server de vingerafdruk van de sleutel en vul die in "
                                   "bij de e-mail- en FTP-instellingen.")};
        return {QStringLiteral("%1 is geweigerd: het certificaat van de server wordt niet vertrouwd.").arg(wie),
                QStringLiteral("Het certificaat is verlopen, hoort bij een andere servernaam, of is niet "
                               "uitgegeven door een bekende instantie."),
                QStringLiteral("Controleer of de naam van de server precies is zoals de provider hem opgeeft; bij "
                               "een eigen server van de club: zet het certificaat van de club bij \"CA-bestand\" "
                               "in %1.")
                    .arg(inst)};
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_SHUTDOWN_FAILED:
        // A failed handshake often means a wrong port. On 587 a mail server expects plain text
        // first and switches to TLS later, on 465 it expects TLS at once; mixing the two up breaks
        // the connection here, hence the port in the advice.
        return {QStringLiteral("De beveiligde verbinding (TLS) met %1 is niet gelukt.").arg(klein(wie)),
                QStringLiteral("De server biedt op deze poort geen of een verouderde beveiliging."),
                mail ? QStringLiteral("Controleer de poort in %1 (voor verzenden meestal 587 of 465).").arg(inst)
                     : QStringLiteral("Controleer de poort in %1.").arg(inst)};
    // libcurl gives this code when TLS was demanded and the server would not switch to it. The FTP
    // text mentions the setting that permits unsecured transfer; the mail text offers no such
    // choice.
    case CURLE_USE_SSL_FAILED:
        return {QStringLiteral("%1 biedt geen beveiligde verbinding (TLS).").arg(wie),
                dienst == Dienst::Ftp || dienst == Dienst::Ftps
                    ? QStringLiteral("Het programma verstuurt alleen beveiligd, tenzij onbeveiligd FTP in de "
                                     "instellingen gekozen is.")
                    : QStringLiteral("Het programma verstuurt en leest mail alleen beveiligd, zodat het wachtwoord "
                                     "nooit leesbaar over het net gaat."),
                QStringLiteral("Controleer de poort in %1, of vraag de provider naar een beveiligde server.")
                    .arg(inst)};
    case CURLE_LOGIN_DENIED:
    case CURLE_AUTH_ERROR:
        return {QStringLiteral("%1 weigert de inlognaam of het wachtwoord.").arg(wie),
                QStringLiteral("De inlognaam of het wachtwoord is onjuist of verlopen."),
                QStringLiteral("Controleer de accountnaam en het wachtwoord in %1.").arg(inst)};
    // For FTP this comes when changing to the folder, after the login was accepted. Keep it apart
    // from the login case above, or the user is sent to check a password that is right.
    case CURLE_REMOTE_ACCESS_DENIED:
        return {QStringLiteral("%1 weigert de toegang.").arg(wie),
                QStringLiteral("Het account mag niet in deze map, of de map bestaat niet op de server."),
                QStringLiteral("Controleer de map en de inlognaam in %1.").arg(inst)};
    case CURLE_REMOTE_DISK_FULL:
        return {QStringLiteral("%1 heeft het bestand niet aangenomen.").arg(wie),
                QStringLiteral("De schijf van de server is vol."),
                QStringLiteral("Vraag de provider om ruimte of verwijder oude bestanden op de server.")};
    // Different stages of an FTP transfer end here: commands to the server, setting up the data
    // connection, and the transfer itself. The user cannot tell them apart, so one text names the
    // folder, the right to write and the firewall together. A full server disk has its own code
    // and is handled above.
    case CURLE_UPLOAD_FAILED:
    case CURLE_QUOTE_ERROR:
    case CURLE_REMOTE_FILE_NOT_FOUND:
    case CURLE_FTP_COULDNT_RETR_FILE:
    case CURLE_FTP_COULDNT_SET_TYPE:
    case CURLE_FTP_ACCEPT_FAILED:
    case CURLE_FTP_CANT_GET_HOST:
    case CURLE_FTP_PORT_FAILED:
    case CURLE_FTP_WEIRD_PASV_REPLY:
    case CURLE_FTP_WEIRD_227_FORMAT:
    case CURLE_FTP_WEIRD_PASS_REPLY:
        return {QStringLiteral("%1 heeft het bestand niet aangenomen.").arg(wie),
                QStringLiteral("De map bestaat niet op de server, het account mag er niet schrijven, of een "
                               "firewall houdt de gegevensverbinding tegen."),
                QStringLiteral("Controleer de map bij de provider en de inlognaam in %1.").arg(inst)};
    // During an SMTP session libcurl also uses this code when the server answers no to the sender,
    // a recipient or the message, so for mail a refusal is likelier than a broken line. The other
    // services fall through to the text about the connection.
    case CURLE_SEND_ERROR:
        if (dienst == Dienst::Smtp)
            return {QStringLiteral("%1 heeft de e-mail geweigerd.").arg(wie),
                    QStringLiteral("Vaak hoort het afzenderadres niet bij het account, of is de e-mail met "
                                   "bijlagen te groot voor de server."),
                    QStringLiteral("Controleer het afzenderadres en de accountnaam in %1, en de grootte van de "
                                   "bijlagen.")
                        .arg(inst)};
        [[fallthrough]];
    // In this group the exchange had begun and then stopped or made no sense. That can pass by
    // itself, so trying again comes first and the port second.
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE:
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM:
    case CURLE_HTTP3:
    case CURLE_SSH:
        return {QStringLiteral("De verbinding met %1 is onderweg verbroken.").arg(klein(wie)),
                QStringLiteral("De server brak de verbinding af, of de internetverbinding viel weg."),
                QStringLiteral("Probeer het opnieuw; gebeurt het weer, controleer dan de poort in %1 en de "
                               "internetverbinding.")
                    .arg(inst)};
    case CURLE_TOO_MANY_REDIRECTS:
        return {QStringLiteral("%1 blijft doorverwijzen.").arg(wie),
                QStringLiteral("Het adres verwijst rond zonder ergens uit te komen."),
                QStringLiteral("Controleer %1.").arg(inst)};
    // The code is 22 for a 404 as well as for a 503, because it does not carry the HTTP status.
    // The text therefore names both a missing page and a server in trouble, and the advice covers
    // both.
    case CURLE_HTTP_RETURNED_ERROR:
        return {QStringLiteral("%1 gaf een foutmelding terug.").arg(wie),
                QStringLiteral("De pagina bestaat niet (meer) of de server heeft een storing."),
                QStringLiteral("Controleer %1, of probeer het later opnieuw.").arg(inst)};
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
        return {QStringLiteral("Het adres van %1 kan niet worden gebruikt.").arg(klein(wie)),
                QStringLiteral("Het adres is onvolledig of heeft een vorm die het programma niet kent."),
                QStringLiteral("Controleer %1.").arg(inst)};
    // Reading is meant from libcurl's side: the local data to be sent could not be read. The
    // server has no part in it, so wie and inst are not used.
    case CURLE_READ_ERROR:
        return {QStringLiteral("Het bestand dat verstuurd moest worden kon niet worden gelezen."),
                QStringLiteral("Het bestand is weggehaald of de schijf gaf een leesfout."),
                QStringLiteral("Maak het bestand opnieuw en verstuur het nog eens.")};
    // CURLE_WRITE_ERROR arises when the receiving side takes fewer bytes than libcurl offers, as a
    // write callback does that stops at a limit. The text assumes such a limit; a callback that
    // refuses data for another reason would need other words.
    case CURLE_WRITE_ERROR:
    case CURLE_FILESIZE_EXCEEDED:
        return {QStringLiteral("Het antwoord van %1 is niet aangenomen.").arg(klein(wie)),
                QStringLiteral("Het antwoord was groter dan het programma toelaat."),
                QStringLiteral("Controleer %1.").arg(inst)};
    // The program itself stopped the transfer from a callback, so there is no cause to explain;
    // oorzaak stays empty and tekst() leaves it out.
    case CURLE_ABORTED_BY_CALLBACK:
        return {QStringLiteral("Het verkeer met %1 is afgebroken.").arg(klein(wie)), QString(),
                QStringLiteral("Probeer het opnieuw als dat de bedoeling was.")};
    case CURLE_FAILED_INIT:
        return {QStringLiteral("Het programma kon geen verbinding met %1 opzetten.").arg(klein(wie)),
                QStringLiteral("De computer heeft te weinig werkgeheugen vrij, of de installatie is onvolledig."),
                QStringLiteral("Sluit andere programma's, start het programma opnieuw en probeer het nog eens.")};
    case CURLE_OUT_OF_MEMORY:
        return {QStringLiteral("Het verkeer met %1 is mislukt.").arg(klein(wie)),
                QStringLiteral("De computer heeft te weinig werkgeheugen vrij."),
                QStringLiteral("Sluit andere programma's en probeer het opnieuw.")};
    default: break;
    }
    // Codes without a case, including those a newer libcurl adds, end here. The number is shown so
    // that the user can pass it on; the library's text is only in the log.
    return {QStringLiteral("Het verkeer met %1 is mislukt (foutnummer %2).").arg(klein(wie)).arg(code),
            QStringLiteral("De oorzaak is niet bekend."),
            QStringLiteral("Controleer %1 en de internetverbinding, en probeer het opnieuw.").arg(inst)};
}

// Here code is libzip's own error and systeem the errno that goes with it, 0 when there is none.
// Cases about the contents of the archive go by code alone; cases about the disk let the errno
// give the cause.
Melding zip(int code, int systeem, const QString &archief, const QString &bibliotheektekst)
{
    // The errno is added only when there is one: the text "Read error" with systeem 28 is logged
    // as "Read error (errno 28)".
    loggen("libzip", code, bibliotheektekst + (systeem ? QStringLiteral(" (errno %1)").arg(systeem) : QString()));
    const QString a = pad(archief);
    const Melding sys = systeemfout(systeem);
    // Keeps wat, but takes cause and advice from the errno when systeemfout() knows it. A
    // ZIP_ER_WRITE with ENOSPC says "De schijf is vol."; with 0 it gives the broader text about a
    // full disk or missing rights. Cause and advice are replaced together, so that the advice
    // always belongs to the cause shown.
    const auto metSysteem = [&](const QString &wat, const QString &oorzaak, const QString &controleer) {
        return sys.oorzaak.isEmpty() ? Melding{wat, oorzaak, controleer} : Melding{wat, sys.oorzaak, sys.controleer};
    };
    switch (code) {
    // The bytes could be read but do not form a sound archive, so an errno would explain nothing
    // and only another archive helps.
    case ZIP_ER_NOZIP:
    case ZIP_ER_INCONS:
    case ZIP_ER_CRC:
    case ZIP_ER_EOF:
    case ZIP_ER_ZLIB:
    case ZIP_ER_MULTIDISK:
    case ZIP_ER_COMPRESSED_DATA:
#ifdef ZIP_ER_DATA_LENGTH
    // Not every libzip has this code. The ZIP_ER_ names are macros, so #ifdef can test for it;
    // without the test the file would not compile against a library that lacks it.
    case ZIP_ER_DATA_LENGTH:
#endif
        return {QStringLiteral("Het archief %1 is geen leesbaar zip-archief.").arg(a),
                QStringLiteral("Het is beschadigd, onvolledig gekopieerd, of een ander soort bestand met een naam "
                               "op .zip."),
                QStringLiteral("Kies een ander archief of een oudere backup; maak de nieuwe backup onder een "
                               "nieuwe naam.")};
    case ZIP_ER_NOENT:
        return {QStringLiteral("Het archief %1 bestaat niet.").arg(a), QString(),
                QStringLiteral("Controleer de naam en de map van het archief.")};
    case ZIP_ER_EXISTS:
        return {QStringLiteral("Het archief %1 bestaat al.").arg(a), QString(),
                QStringLiteral("Kies een andere naam voor het archief.")};
    case ZIP_ER_OPEN:
    case ZIP_ER_READ:
    case ZIP_ER_SEEK:
    case ZIP_ER_TELL:
        return metSysteem(QStringLiteral("Het archief %1 kan niet worden gelezen.").arg(a),
                          QStringLiteral("De schijf of USB-stick gaf een leesfout."),
                          QStringLiteral("Controleer of de USB-stick goed vastzit, of kies een andere kopie van het "
                                         "archief."));
    // libzip writes a changed archive to a temporary file beside the target and puts it in place
    // at the end, so a missing folder first shows here. ENOENT and ENOTDIR then get a text that
    // names the backup folder, where systeemfout() would only speak of a folder or file. Any other
    // errno, such as EACCES, falls through to the write errors.
    case ZIP_ER_TMPOPEN:
        if (systeem == ENOENT || systeem == ENOTDIR)
            return {QStringLiteral("Het archief %1 kan niet worden geschreven.").arg(a),
                    QStringLiteral("De map waarin het archief moet komen bestaat niet (meer)."),
                    QStringLiteral("Controleer de map van het archief (de map \"backup\" in de programmamap, of de "
                                   "USB-stick) of kies een andere map.")};
        [[fallthrough]];
    case ZIP_ER_WRITE:
    // Closing, renaming and removing count as writing, because libzip does the real work only in
    // zip_close(), where the new archive replaces the old one.
    case ZIP_ER_CLOSE:
    case ZIP_ER_RENAME:
    case ZIP_ER_REMOVE:
        return metSysteem(QStringLiteral("Het archief %1 kan niet worden geschreven.").arg(a),
                          QStringLiteral("De schijf is vol of het programma mag in die map niet schrijven."),
                          QStringLiteral("Controleer de ruimte op de schijf en de map van het archief."));
    case ZIP_ER_RDONLY:
        return {QStringLiteral("Het archief %1 kan alleen gelezen worden.").arg(a), QString(),
                QStringLiteral("Kies een archief op een schijf waarop geschreven mag worden.")};
    case ZIP_ER_MEMORY:
        return {QStringLiteral("Het archief %1 kon niet worden verwerkt.").arg(a),
                QStringLiteral("De computer heeft te weinig werkgeheugen vrij."),
                QStringLiteral("Sluit andere programma's en probeer het opnieuw.")};
    // An unknown compression method, an unknown encryption and a missing or wrong password share a
    // text, since the advice is the same: take a backup made by this program.
    case ZIP_ER_COMPNOTSUPP:
    case ZIP_ER_ENCRNOTSUPP:
    case ZIP_ER_NOPASSWD:
    case ZIP_ER_WRONGPASSWD:
        return {QStringLiteral("Het archief %1 kan niet worden uitgepakt.").arg(a),
                QStringLiteral("Het is met een ander programma gemaakt, met een wachtwoord of een manier van "
                               "inpakken die dit programma niet kent."),
                QStringLiteral("Gebruik een backup die met dit programma gemaakt is.")};
    case ZIP_ER_INUSE:
        return {QStringLiteral("Het archief %1 is in gebruik.").arg(a), QString(),
                QStringLiteral("Sluit het andere programma dat het archief open heeft en probeer het opnieuw.")};
    default: break;
    }
    // Even for a code without a case, an errno that systeemfout() knows still replaces the unknown
    // cause and the general advice; the libzip number stays in the first sentence.
    return metSysteem(QStringLiteral("Het archief %1 kon niet worden bijgewerkt (foutnummer %2).").arg(a).arg(code),
                      QStringLiteral("De oorzaak is niet bekend."), kOpnieuw);
}

// Chooses the text by the kind of keyring failure. No errno or library text takes part in the
// choice; that text goes to the log alone.
Melding sleutelbos(Sleutelbosfout fout, const QString &bibliotheektekst)
{
    // The logged number is the value of the enum, not a code of the keyring, so it can only be
    // read with the enum at hand.
    loggen("keyring", int(fout), bibliotheektekst);
    switch (fout) {
    case Sleutelbosfout::NietGevonden:
        return {QStringLiteral("De sleutelbos van het bureaublad heeft dit wachtwoord niet."), QString(),
                QStringLiteral("Vul het wachtwoord opnieuw in bij de instellingen.")};
    // Kept apart from Geweigerd because the remedy differs: here the user only has to answer the
    // prompt, there the keyring must first be opened or created.
    case Sleutelbosfout::DoorGebruikerGeweigerd:
        return {QStringLiteral("De sleutelbos van het bureaublad is niet geopend: de vraag erom is geannuleerd."),
                QString(),
                QStringLiteral("Bewaar de instellingen opnieuw en beantwoord de vraag van de sleutelbos (het "
                               "wachtwoord van de sleutelbos is meestal dat van de aanmelding).")};
    case Sleutelbosfout::Geweigerd:
        return {QStringLiteral("De sleutelbos van het bureaublad weigert het wachtwoord."),
                QStringLiteral("De sleutelbos is vergrendeld of heeft nog geen standaardverzameling."),
                QStringLiteral("Open de sleutelbos (b.v. met \"Wachtwoorden en sleutels\") en maak daar zo nodig "
                               "een standaardsleutelbos aan.")};
    case Sleutelbosfout::GeenSleutelbos:
        return {QStringLiteral("Er is geen sleutelbos van het bureaublad bereikbaar."),
                QStringLiteral("Op dit bureaublad draait geen sleutelbos (zoals GNOME Keyring of KWallet), of "
                               "die heeft nog geen standaardsleutelbos."),
                QStringLiteral("Installeer of start een sleutelbos en maak een standaardsleutelbos aan.")};
    case Sleutelbosfout::NietMogelijk:
        return {QStringLiteral("De sleutelbos van het bureaublad kan dit niet."), QString(),
                QStringLiteral("Gebruik een sleutelbos zoals GNOME Keyring of KWallet.")};
    // Anders leaves the switch for the general text below. Naming it instead of writing a default
    // lets the compiler still warn about a new Sleutelbosfout without a case.
    case Sleutelbosfout::Anders: break;
    }
    return {QStringLiteral("De sleutelbos van het bureaublad heeft het wachtwoord niet aangenomen."),
            QStringLiteral("De sleutelbos is vergrendeld, heeft geen standaardsleutelbos, of gaf een storing."),
            QStringLiteral("Open de sleutelbos (b.v. met \"Wachtwoorden en sleutels\") en probeer het opnieuw.")};
}

// Two sources can tell the cause. An errno recognised in the error text goes first, because it is
// more exact: WriteError with "No space left on device" becomes "De schijf is vol.", while the
// WriteError case can only say that the disk is full or gave an error. The FileError decides when
// the text holds no known reason, for example when it is empty.
Melding bestand(Bestandsactie actie, QFileDevice::FileError fout, const QString &p, const QString &bibliotheektekst)
{
    loggen("file", int(fout), pad(p) + QStringLiteral(": ") + bibliotheektekst);
    QString wat;
    switch (actie) {
    case Bestandsactie::Lezen: wat = QStringLiteral("Het bestand %1 kan niet worden gelezen."); break;
    case Bestandsactie::Schrijven: wat = QStringLiteral("Het bestand %1 kan niet worden geschreven."); break;
    case Bestandsactie::Tijdelijk: wat = QStringLiteral("Naast %1 kan geen tijdelijk bestand worden gemaakt."); break;
    case Bestandsactie::Vervangen: wat = QStringLiteral("Het bestand %1 kan niet worden vervangen."); break;
    }
    // The texts above still hold their %1; the path is filled in here once for all of them. A new
    // actie needs a text with a %1 as well, otherwise arg() has nowhere to put the path.
    wat = wat.arg(pad(p));
    // sys.wat is always empty, so the message is put together anew with the sentence about the
    // action in front.
    if (const Melding sys = systeemfout(errnoUitTekst(bibliotheektekst)); !sys.oorzaak.isEmpty())
        return {wat, sys.oorzaak, sys.controleer};
    switch (fout) {
    case QFileDevice::ResourceError:
        return {wat, QStringLiteral("De schijf is vol of de computer heeft geen middelen meer vrij."),
                QStringLiteral("Maak ruimte vrij op de schijf en probeer het opnieuw.")};
    // The same words as systeemfout() has for EACCES, for when the error text was not recognised;
    // keep the two alike.
    case QFileDevice::PermissionsError:
        return {wat, QStringLiteral("Het programma heeft daar geen rechten."),
                QStringLiteral("Controleer de rechten van de map, of kies een andere map.")};
    // OpenError does not say what is missing. For reading it is probably the file; for writing the
    // file may well be new, so the text names the folder.
    case QFileDevice::OpenError:
        return {wat,
                actie == Bestandsactie::Lezen ? QStringLiteral("Het bestand bestaat niet of is niet toegankelijk.")
                                              : QStringLiteral("De map bestaat niet of is niet toegankelijk."),
                QStringLiteral("Controleer of de map bestaat en of een USB-stick of netwerkschijf nog aangesloten "
                               "is.")};
    case QFileDevice::WriteError:
    case QFileDevice::ResizeError:
        return {wat, QStringLiteral("De schijf is vol of gaf een schrijffout."),
                QStringLiteral("Controleer de ruimte op de schijf en probeer het opnieuw.")};
    case QFileDevice::ReadError:
    case QFileDevice::PositionError:
        return {wat, QStringLiteral("De schijf gaf een leesfout."),
                QStringLiteral("Controleer de schijf of USB-stick; zet zo nodig een backup terug.")};
    case QFileDevice::RenameError:
    case QFileDevice::RemoveError:
    case QFileDevice::CopyError:
        return {wat, QStringLiteral("Het oude bestand kon niet worden vervangen of verwijderd."),
                QStringLiteral("Sluit andere programma's die het bestand open hebben en controleer de rechten van "
                               "de map.")};
    default: break;
    }
    return {wat, QStringLiteral("De oorzaak is niet bekend."), kOpnieuw};
}

// Reads error, name and text from the device at this moment, so call it before unsetError() or a
// new open() clears them. For a QSaveFile the name is that of the file to be replaced, not of the
// temporary one.
Melding bestand(Bestandsactie actie, const QFileDevice &f)
{
    return bestand(actie, f.error(), f.fileName(), f.errorString());
}

// Translates an SQLite result code. Without a file name wat stays empty and tekst() starts with
// the cause. Within this function the name bestand is the parameter and hides the bestand()
// functions above.
Melding opslag(int code, const QString &bestand, const QString &bibliotheektekst)
{
    loggen("sqlite", code, pad(bestand) + QStringLiteral(": ") + bibliotheektekst);
    const QString wat = bestand.isEmpty() ? QString()
                                          : QStringLiteral("Het gegevensbestand %1 kan niet worden gebruikt.")
                                                .arg(pad(bestand));
    // SQLite keeps the primary code in the low eight bits of an extended one. SQLITE_IOERR_WRITE
    // is 778, or 3 * 256 + 10, and 778 & 0xff is 10, SQLITE_IOERR. Without the mask an extended
    // code would match no case and be reported as unknown.
    switch (code & 0xff) {
    case SQLITE_FULL:
        return {wat, QStringLiteral("De schijf is vol."),
                QStringLiteral("Maak ruimte vrij op de schijf (b.v. oude backups of lijsten verwijderen) en probeer "
                               "het opnieuw.")};
    // No errno is looked up in the text here, as bestand() does, so the cause leaves open whether
    // the disk failed or is full, and the advice covers both.
    case SQLITE_IOERR:
        return {wat, QStringLiteral("De schijf gaf een lees- of schrijffout (of is vol)."),
                QStringLiteral("Controleer de ruimte op de schijf en of een USB-stick of netwerkschijf nog "
                               "aangesloten is.")};
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return {wat, QStringLiteral("Het bestand is beschadigd of is geen gegevensbestand van dit programma."),
                QStringLiteral("Zet het bestand terug uit een backup (\"Backup en restore\").")};
    case SQLITE_READONLY:
        return {wat, QStringLiteral("Het bestand kan alleen gelezen worden."),
                QStringLiteral("Controleer de rechten van de programmamap en of de schijf beschreven kan worden.")};
    case SQLITE_CANTOPEN:
        return {wat, QStringLiteral("Het bestand kan niet worden geopend: de map bestaat niet of is niet "
                                    "toegankelijk."),
                QStringLiteral("Controleer de programmamap en de rechten ervan.")};
    // BUSY comes from another connection, possibly in another process; LOCKED from a conflict
    // inside the same connection or a shared cache. Hence the text names both a program and a
    // window.
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return {wat, QStringLiteral("Het bestand is in gebruik bij een ander programma of een ander venster."),
                QStringLiteral("Sluit het andere venster of programma (ook een tweede keer dit programma) en "
                               "probeer het opnieuw.")};
    case SQLITE_NOMEM:
        return {wat, QStringLiteral("De computer heeft te weinig werkgeheugen vrij."),
                QStringLiteral("Sluit andere programma's en probeer het opnieuw.")};
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return {wat, QStringLiteral("Het programma heeft geen rechten op het bestand."),
                QStringLiteral("Controleer de rechten van de programmamap.")};
    // The mask brings every kind of constraint failure here, and the text takes it for a duplicate
    // key. A table with other constraints, such as NOT NULL or CHECK, would need the extended code
    // to tell them apart.
    case SQLITE_CONSTRAINT:
        return {wat, QStringLiteral("Er staat al een record met dezelfde sleutel."),
                QStringLiteral("Controleer of het gegeven al bestaat.")};
    case SQLITE_TOOBIG:
        return {wat, QStringLiteral("Een gegeven is groter dan het bestand toelaat."), kOpnieuw};
    default: break;
    }
    // Shows the full code, not the masked one, so that the extended part is not lost and the
    // number matches the one in the log.
    return {wat, QStringLiteral("Het gegevensbestand gaf een onbekende fout (foutnummer %1).").arg(code), kOpnieuw};
}

} // namespace qor::foutmelding
