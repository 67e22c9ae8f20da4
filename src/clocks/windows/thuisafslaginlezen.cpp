/*
 * Imports the arrivals of one participant from the home-clocking services of Tipes, Benzing,
 * Unikon and Mega. Each route takes the participant from the current row of the arrivals window,
 * asks for confirmation, checks its settings and fetches the data. Tipes, Benzing and Mega end
 * with a race file on disk that lezen() reads into the stores; Unikon's answer is stored directly.
 * A route that stops early returns an empty string. registreerThuisafslag() must have run before
 * the basketing side can reach the import.
 */
#include "clocks/windows/thuisafslaginlezen.h"

#include "basketing/koppelingen.h"
#include "basketing/tasktables.h"
#include "basketing/windows/klokinlezen.h"
#include "clocks/megasys.h"
#include "clocks/racestore.h"
#include "clocks/thuisafslag.h"
#include "clocks/unikonreaders.h"
#include "clocks/windows/klokmelding.h"
#include "core/globals.h"
#include "core/settings.h"
#include "core/shared.h"
#include "exchange/windows/racefileimport.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "platform/safefile.h"
#include "platform/windows/dialogs.h"
#include "platform/windows/keyring.h"
#include "platform/windows/pdfafdruk.h"
#include "race_setup/racedata.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <optional>

namespace qor::clocks {

namespace {

const QString kTitel = QStringLiteral(" [ Thuisafslag inlezen ] ");

// The services of the installation: base addresses in the settings file,
// keys in the desktop keyring.
thuisafslag::Diensten leesDiensten()
{
    // Read again for each import, so a changed setting counts at the next one. Trimming makes a
    // value of only spaces count as not set in ingesteld().
    const QString ini = inipad();
    const QString sectie = QString::fromLatin1(thuisafslag::kSectie);
    thuisafslag::Diensten d;
    d.tipes = leesini(ini, sectie, QStringLiteral("Tipes")).trimmed();
    d.unikon = leesini(ini, sectie, QStringLiteral("Unikon")).trimmed();
    d.benzing = leesini(ini, sectie, QStringLiteral("Benzing")).trimmed();
    d.megasys = leesini(ini, sectie, QStringLiteral("Megasys")).trimmed();
    d.unikonSleutel = keyring::read(QString::fromLatin1(thuisafslag::kUnikonSleutel)).trimmed();
    d.benzingSleutel = keyring::read(QString::fromLatin1(thuisafslag::kBenzingSleutel)).trimmed();
    return d;
}


// Number and centre are trimmed because they go into addresses and file names; the name is kept as
// it is on screen.
struct Deelnemer {
    QString lidnr;
    QString centrum;
    QString naam;
};

// The participant of the arrivals window's current row.
std::optional<Deelnemer> deelnemer()
{
    const Grid &p = prijzen().flexpoul;
    const int r = p.row();
    // Data rows start at 1. With no row selected, or a row past the end, there is no participant
    // and the routes stop without a message.
    if (r < 1 || r >= p.rows())
        return std::nullopt;
    return Deelnemer{p.textMatrix(r, 1).trimmed(), p.textMatrix(r, 0).trimmed(), p.textMatrix(r, 4)};
}

bool bevestigd(QWidget *ouder, const QString &nummer, const QString &naam)
{
    return dialogs().message(ouder,
                             QStringLiteral("Wedvluchtgegevens van: ") + nummer + QStringLiteral(", ") + naam
                                 + QStringLiteral(" worden ingelezen\r\n\r\nIs dit juist? Klik op Ja of Nee."),
                             QStringLiteral("Wedvlucht gegevens inlezen!"), MsgIcon::Question, MsgButtons::YesNo)
           == MsgResult::Yes;
}

// A calculation station is asked; a basketing centre always prints the
// vendor's arrival document.
bool documentGewenst(QWidget *ouder)
{
    if (globals().Rekenaar != 99)
        return true;
    return dialogs().message(ouder, QStringLiteral("PDF-document aankomsten downloaden en printen?"),
                             QStringLiteral("PDF document downloaden/printen"), MsgIcon::Question, MsgButtons::YesNo)
           == MsgResult::Yes;
}

// Shows the message itself and returns false, so callers can chain several checks with || and the
// user sees only the first missing setting, with the place where it belongs.
bool ingesteld(const QString &waarde, const QString &wat, const QString &waar)
{
    if (!waarde.isEmpty())
        return true;
    msgbox(QStringLiteral("De ") + wat + QStringLiteral(" van de thuisafslagdienst is niet ingesteld (") + waar
               + QStringLiteral(")."),
           MsgIcon::Critical, kTitel);
    return false;
}

QString instelling(const char *sleutel)
{
    // Gives the place as the user would look for it: file, section, then key.
    return QStringLiteral("qor2000.ini, [") + QString::fromLatin1(thuisafslag::kSectie) + QStringLiteral("] ")
           + QString::fromLatin1(sleutel);
}

QString sleutelplek(const char *entry)
{
    return QStringLiteral("sleutelbos, ") + QString::fromLatin1(entry);
}

// Fetches `url` into the file `naar`. The address is never shown: it may
// carry the service key.
bool ophalen(const QUrl &url, const QString &naar, QByteArray *inhoud, QString *fout)
{
    // An address that could not be built is refused before any network traffic.
    if (!url.isValid()) {
        *fout = QStringLiteral("het lidnummer of de wedvluchtcode past niet in het adres van de dienst.");
        return false;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const http::Antwoord a = http::get(url, thuisafslag::dienstopties());
    QApplication::restoreOverrideCursor();
    // Two kinds of failure: with a connection the service's status code is reported, without one
    // the network error text.
    if (!a.gelukt()) {
        *fout = a.verbonden ? QStringLiteral("de dienst antwoordde met foutcode ") + QString::number(a.status) + QLatin1Char('.')
                            : a.fout;
        return false;
    }
    // The target folder is made first, as the file cannot be saved without it. `inhoud` is filled
    // only after the save, so on failure the caller's buffer is untouched.
    if (!QDir().mkpath(QFileInfo(naar).absolutePath()) || !saveFile(naar, a.inhoud, fout))
        return false;
    // The PDF downloads pass null here, as they need only the file.
    if (inhoud)
        *inhoud = a.inhoud;
    return true;
}

// ophalen() with its failure shown to the user. The PDF downloads call ophalen() directly, because
// they have their own message.
bool opgehaald(const QUrl &url, const QString &naar, QByteArray *inhoud)
{
    QString fout;
    if (ophalen(url, naar, inhoud, &fout))
        return true;
    msgbox(QStringLiteral("De gegevens konden niet worden opgehaald: ") + fout, MsgIcon::Critical, kTitel);
    return false;
}

void geenGegevens(const QString &naam)
{
    msgbox(QStringLiteral("Geen gegevens van wedvlucht: ") + globals().wedvluchtcode.trimmed() + QStringLiteral(" , ")
               + naam + QStringLiteral(" in EC-klok.\r\n Inlezen wordt gestopt!!"),
           MsgIcon::None, kTitel);
}

void afdrukken(const QString &pdf)
{
    QString fout;
    // A failed print is only reported; it does not undo the import that came before it.
    if (!pdfAfdrukken(pdf, &fout))
        msgbox(fout, MsgIcon::Critical, kTitel);
}

// The race's work folder under "transmit".
QString werkmap()
{
    Globals &g = globals();
    // Besides giving the path, this sets the global race name and creates the folder. tipesThuis()
    // calls it for those effects alone and drops the path.
    g.wedvluchtnaam = g.wedvlucht.trimmed();
    const QString map = paths::join(transmitmap(), g.wedvluchtnaam);
    QDir().mkpath(map);
    return map;
}

// Reads the race file for one organisation row. `zonderLadies`: the Ladies
// League's rows are passed over (the table itself is left alone).
bool lezen(QWidget *ouder, const QString &bestand, bool tipes)
{
    Globals &g = globals();
    const RaceData &rd = racedata();
    // Row 0 is not an organisation row, so the search starts at 1. For Tipes, rows with
    // organisation A12 are skipped: with A12 in row 1 and another code in row 2 the result is 2.
    // If no other row exists, `orgrij` reaches rows() and the read is refused below.
    int orgrij = 1;
    if (tipes)
        while (orgrij < rd.werk.rows() && rd.org(orgrij).toUpper() == QLatin1String("A12"))
            ++orgrij;
    if (orgrij >= rd.werk.rows()) {
        msgbox(QStringLiteral("De wedvlucht heeft geen organisatie om het bestand voor in te lezen."), MsgIcon::Critical,
               kTitel);
        return false;
    }
    g.udppoulenlezen = 1;
    racefile::LeesInvoer in = racebestandinvoer(orgrij, bestand);
    in.modus = 1;
    in.aantalgezet = tipes;
    racefile::Leeslijsten lijsten;
    SharedObjects &s = shared();
    const racefile::LeesUitkomst u =
        racefile::udpinlezen({s.vspoule, s.duif, s.klok, s.lid, s.hok}, in, lijsten, racebestandkoppeling(ouder));
    // The release time is taken over only from a file that was read successfully, and a failure
    // there makes the whole read fail.
    return u.gelukt() && lostijdOvernemen(u);
}

// While an entry runs the clock readers take a clock that was not stopped.
struct Thuisafslagvlag {
    // Set and cleared by the object's lifetime, so each return in a route resets the flag. It is
    // set to false and not to its former value, so these objects must not be nested.
    Thuisafslagvlag() { globals().thuisafslag = true; }
    ~Thuisafslagvlag() { globals().thuisafslag = false; }
};

QString tipesThuis(QWidget *ouder)
{
    Globals &g = globals();
    const std::optional<Deelnemer> d = deelnemer();
    if (!d)
        return {};
    const QString code = g.wedvluchtcode.trimmed();
    (void)werkmap();
    g.udppoulenlezen = 1;
    // Asked before the settings are read or anything is fetched, so that No leaves the stores as
    // they were.
    if (!bevestigd(ouder, d->lidnr, d->naam))
        return {};
    const thuisafslag::Diensten ds = leesDiensten();
    if (!ingesteld(ds.tipes, QStringLiteral("Tipes-adres"), instelling("Tipes")))
        return {};
    const int jaar = Clock::currentDate().year();
    // The service's answer and the converted file share this one path.
    const QString lokaal =
        paths::join(thuisafslag::downloadmap(), thuisafslag::tipesBestandsnaam(code, d->lidnr, QStringLiteral(".udp")));
    QByteArray antwoord;
    if (!opgehaald(thuisafslag::tipesAdres(ds.tipes, jaar, code, d->lidnr, QStringLiteral(".udp")), lokaal, &antwoord))
        return {};
    // The file as the program reads it replaces the answer.
    const thuisafslag::Racebestand b = thuisafslag::tipesOmzetten(antwoord, d->centrum);
    // Checked before the save, so a failed conversion leaves the raw answer on disk and never
    // reaches lezen().
    if (!b.gelukt()) {
        msgbox(b.fout + QStringLiteral("\r\nInlezen wordt gestopt!!"), MsgIcon::Critical, kTitel);
        return {};
    }
    QString fout;
    if (!saveFile(lokaal, b.bytes, &fout)) {
        (void)opslagresultaat(false, QStringLiteral("Het bestand ") + lokaal, fout);
        return {};
    }
    if (!lezen(ouder, lokaal, true))
        return {};
    if (documentGewenst(ouder)) {
        const QString pdf =
            paths::join(thuisafslag::downloadmap(), thuisafslag::tipesBestandsnaam(code, d->lidnr, QStringLiteral(".pdf")));
        // The race data is already stored here. A failed download or print only gives a message,
        // and the member number is still returned.
        if (ophalen(thuisafslag::tipesAdres(ds.tipes, jaar, code, d->lidnr, QStringLiteral(".pdf")), pdf, nullptr, &fout)) {
            afdrukken(pdf);
        } else {
            QApplication::beep();
            msgbox(QStringLiteral("PDF-bestand downloaden is mislukt!"), MsgIcon::Critical, kTitel);
        }
    }
    return d->lidnr;
}

QString benzingThuis(QWidget *ouder)
{
    Globals &g = globals();
    const std::optional<Deelnemer> d = deelnemer();
    if (!d)
        return {};
    const QString code = g.wedvluchtcode.trimmed();
    // The service is asked with a token derived from the member number, while the file names and
    // the conversion use the number itself.
    const QString token = thuisafslag::benzingToken(d->lidnr);
    if (!bevestigd(ouder, d->lidnr, d->naam))
        return {};
    const thuisafslag::Diensten ds = leesDiensten();
    if (!ingesteld(ds.benzing, QStringLiteral("Benzing-adres"), instelling("Benzing"))
        || !ingesteld(ds.benzingSleutel, QStringLiteral("Benzing-sleutel"), sleutelplek(thuisafslag::kBenzingSleutel)))
        return {};
    // Called only after the checks, so a cancelled import makes no folder.
    const QString map = werkmap();
    QByteArray antwoord;
    // The raw answer stays next to the converted file: code X7 and member 1234 give x7-1234.txt
    // here and WX71234.UDP below.
    if (!opgehaald(thuisafslag::benzingAdres(ds.benzing, ds.benzingSleutel, token, g.losdatum.date()),
                   paths::join(map, (code + QLatin1Char('-') + d->lidnr).toLower() + QStringLiteral(".txt")), &antwoord))
        return {};
    const thuisafslag::Racebestand b = thuisafslag::benzingOmzetten(antwoord, code, d->lidnr);
    // An answer that cannot be converted is reported as a race without data for this participant.
    if (!b.gelukt()) {
        geenGegevens(d->naam);
        return {};
    }
    const QString udp = paths::join(map, QStringLiteral("W") + code + d->lidnr + QStringLiteral(".UDP"));
    QString fout;
    if (!saveFile(udp, b.bytes, &fout)) {
        (void)opslagresultaat(false, QStringLiteral("Het bestand ") + udp, fout);
        return {};
    }
    // This route has no PDF step; the member number is returned only when the file was read.
    return lezen(ouder, udp, false) ? d->lidnr : QString();
}

QString unikonThuis(QWidget *ouder)
{
    Globals &g = globals();
    // Must live until the end of the function: the flag has to be on while unikonprijzen() handles
    // the clock.
    const Thuisafslagvlag vlag;
    const std::optional<Deelnemer> d = deelnemer();
    if (!d)
        return {};
    // The service has its own form of the member number, used in the question and the address. The
    // stores are addressed with the plain number from the grid.
    const QString liefhebber = thuisafslag::unikonLiefhebber(d->lidnr);
    if (!bevestigd(ouder, liefhebber, d->naam))
        return {};
    const thuisafslag::Diensten ds = leesDiensten();
    if (!ingesteld(ds.unikon, QStringLiteral("Unikon-adres"), instelling("Unikon"))
        || !ingesteld(ds.unikonSleutel, QStringLiteral("Unikon-sleutel"), sleutelplek(thuisafslag::kUnikonSleutel)))
        return {};
    const QString json = paths::join(thuisafslag::downloadmap(), QStringLiteral("race.json"));
    // The file name is the same for each participant, so an old one is removed first. After a
    // failed fetch no answer of someone else is left under this name.
    QFile::remove(json);
    QByteArray antwoord;
    if (!opgehaald(thuisafslag::unikonRaceAdres(ds.unikon, g.losdatum.date(), liefhebber, ds.unikonSleutel), json,
                   &antwoord))
        return {};
    const thuisafslag::UnikonRace race = thuisafslag::unikonRace(antwoord, g.wedvluchtcode);
    // The answer arrived but does not hold the race with this code; nothing has been stored yet.
    if (!race.gevonden) {
        geenGegevens(d->naam);
        return {};
    }
    Lichttabellen &t = prijzen();
    SharedObjects &s = shared();
    const Unikonopslag opslag{s.lid, s.klok, s.duif};
    // Works on the arrival window's tables and the stores together, without a race file in
    // between. Messages go through toonMelding.
    const Unikonprijzen p = unikonprijzen(d->lidnr, race.kop, race.duiven, true, t, opslag, toonMelding);
    (void)opslagresultaat(p.uitkomst.fout.isEmpty(), QStringLiteral("De wedvlucht van de klok"), p.uitkomst.fout);
    // Skipped when no member came back, since there is then nobody whose clocks could be fetched.
    if (!p.lid.isEmpty())
        (void)klokkenvanlid({t.flexpoul, t.flexklok, t.flexduif, t.Flexhok}, s.klok, s.duif, s.hok, p.lid,
                            g.Rekenaar > 0, true);
    // Only a race that was really read leads to the question about the document, whose name and
    // address come from the race id.
    if (p.uitkomst.gelezen && documentGewenst(ouder)) {
        const QString pdf = paths::join(thuisafslag::downloadmap(), race.id + QStringLiteral(".pdf"));
        QString fout;
        if (ophalen(thuisafslag::unikonPdfAdres(ds.unikon, race.id, ds.unikonSleutel), pdf, nullptr, &fout))
            afdrukken(pdf);
        else
            msgbox(QStringLiteral("Geen PDF-bestand gevonden!!!"), MsgIcon::Critical, kTitel);
    }
    // Unlike the other three routes, no member number is returned even after a good read;
    // klokkenvanlid() was already given the window's grids above.
    return {};
}

QString megasysThuis(QWidget *ouder)
{
    // Without the vendor's library there is nothing to fetch: say so rather
    // than that the race has no data.
    if (!megasysBruikbaar(kTitel))
        return {};
    Globals &g = globals();
    // Created after the library check, so the flag is not touched when the library cannot be used.
    const Thuisafslagvlag vlag;
    const std::optional<Deelnemer> d = deelnemer();
    if (!d)
        return {};
    if (!bevestigd(ouder, d->lidnr, d->naam))
        return {};
    const thuisafslag::Diensten ds = leesDiensten();
    if (!ingesteld(ds.megasys, QStringLiteral("Megasys-meldserver"), instelling("Megasys")))
        return {};
    const QString code = g.wedvluchtcode.trimmed();
    // The library leaves its files in the program's own "udp" folder.
    const QString map = paths::join(g.programmapad, QStringLiteral("udp"));
    // The folder must exist before the library is told to write into it.
    QDir().mkpath(map);
    (void)Megasys::huidig().xferTAfiles(d->centrum, ds.megasys, code, d->lidnr, map + QLatin1Char('/'));
    // The library chooses the case of its file names, so the file is looked up without regard to
    // case; on a case-sensitive file system an exact path could miss it.
    const QString udp = paths::existingNoCase(paths::join(map, code + d->lidnr + QStringLiteral(".udp")));
    if (!QFileInfo(udp).isFile()) {
        geenGegevens(d->naam);
        return {};
    }
    if (!lezen(ouder, udp, false))
        return {};
    // Looked up in the folder the library wrote to; this route downloads no document itself.
    const QString pdf = paths::existingNoCase(paths::join(map, code + d->lidnr + QStringLiteral(".pdf")));
    if (documentGewenst(ouder)) {
        // A missing document gives a message only, as the race data is already in the stores.
        if (QFileInfo(pdf).isFile())
            afdrukken(pdf);
        else
            msgbox(QStringLiteral("Geen PDF-bestand gevonden!!!"), MsgIcon::Critical, kTitel);
    }
    return d->lidnr;
}

} // namespace

QString thuisafslagInlezen(QWidget *ouder, const QString &systeem)
{
    // The names must match the caller's text exactly, including spaces and capitals. An unknown
    // name falls through to the empty string, the same result as a cancelled import.
    if (systeem == QLatin1String("Tipes Thuis afslag"))
        return tipesThuis(ouder);
    if (systeem == QLatin1String("Benzing Thuis afslag"))
        return benzingThuis(ouder);
    if (systeem == QLatin1String("Unikon Thuis afslag"))
        return unikonThuis(ouder);
    if (systeem == QLatin1String("Mega Thuis afslag"))
        return megasysThuis(ouder);
    return {};
}

void registreerThuisafslag()
{
    // Puts the import behind a function pointer, so the basketing code can start it without
    // including this module.
    basketing::koppelingen().thuisafslagimport = thuisafslagInlezen;
}

} // namespace qor::clocks
