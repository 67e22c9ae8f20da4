/*
 * Reads one chosen race file into the program, once for each organisation row of the work table
 * that has its Vracht column filled. Every pass builds a fresh input from the globals and the race
 * data, runs the reader with callbacks for its questions, messages and log, and then takes over
 * the release time the file gave. That time goes back into the globals, so the next pass already
 * starts from it. The passes therefore have to run in order, and the first one that fails ends the
 * series.
 */
#include "exchange/windows/racefileimport.h"

#include "core/globals.h"
#include "core/shared.h"
#include "platform/paths.h"
#include "platform/values.h"
#include "platform/windows/tekstviewer.h"
#include "platform/windows/dialogs.h"
#include "race_setup/distance.h"
#include "race_setup/racedata.h"

#include <QApplication>
#include <QFileInfo>

namespace qor {

// Tells the reader where a pass stands in the series: 999 for a sole organisation, 99 for the last
// of several, otherwise its rank. Three organisations give 1, 2 and 99.
int leespositie(int rang, int aantal)
{
    if (aantal <= 1)
        return 999;
    return rang >= aantal ? 99 : rang;
}

QString transmitmap()
{
    return paths::join(globals().programmapad, QStringLiteral("transmit"));
}

// Besides filling the input this sets the global ladiesvlucht, so calling it for another row
// changes shared state.
racefile::LeesInvoer racebestandinvoer(int r, const QString &bestand)
{
    Globals &g = globals();
    const RaceData &rd = racedata();
    racefile::LeesInvoer in;
    in.bestand = bestand;
    in.bestandsnaam = QFileInfo(bestand).fileName();
    in.orgrij = r;
    in.organisatie = rd.werk.textMatrix(r, werkkolom::Organisatie);
    in.niveau = int(values::ValInt(rd.werk.textMatrix(r, werkkolom::NiveauEC)));
    // The row indexes both arrays directly, MaxOrganisaties included; outside that range the two
    // fields keep the defaults of LeesInvoer.
    if (r >= 0 && r <= MaxOrganisaties) {
        in.poulesysteem = rd.pooltabel[size_t(r)];
        in.uitslagverplicht = rd.uitslagverplicht[size_t(r)];
    }
    in.wedvlucht = g.wedvlucht;
    in.wedvluchtcode = g.wedvluchtcode;
    in.losdatum = g.losdatum;
    in.npoLoscode = g.npo_loscode;
    // Only the first three characters count, in either case: "a12 Noord" matches. The global holds
    // the same answer as -1 or 0.
    in.ladiesvlucht = in.organisatie.left(3).toUpper() == QStringLiteral("A12");
    g.ladiesvlucht = in.ladiesvlucht ? -1 : 0;
    in.race = RaceContext::huidig();
    in.afstand = [](const QString &lidnr) {
        // Starts at 0, which is what the reader gets if no distance is filled in.
        double a = 0;
        vl_afstand(lidnr, a);
        return a;
    };
    in.udppoulenlezen = g.udppoulenlezen;
    in.poulenniettesten = g.poulenniettesten;
    in.alleslezen = g.alleslezen;
    in.nietopzondag = g.nietopzondag == 1;
    in.taak = g.taak;
    in.werkmap = paths::workFolder();
    in.transmitmap = transmitmap();
    return in;
}

bool lostijdOvernemen(const racefile::LeesUitkomst &u)
{
    // A file without a release time changes nothing and counts as success.
    if (!u.losdatum.isValid())
        return true;
    Globals &g = globals();
    RaceData &rd = racedata();
    g.losdatum = u.losdatum;
    // Derived from the new release time, so it has to follow that assignment.
    g.losdag = values::weekdayFromFriday(g.losdatum.date());
    rd.lossing.setTextMatrix(lossingrij::Losdatum, 1, datumtekst(g.losdatum));
    // The globals and the grid already hold the new time here. When saving fails they keep it, and
    // false tells the caller that the stored file lags behind.
    if (rd.lossing.saveGrid(lossingbestand(), GridSave::DataOnly))
        return true;
    msgbox(QStringLiteral("De lostijd ") + g.losdatum.toString(QStringLiteral("HH:mm"))
               + QStringLiteral(" uit het bestand is overgenomen, maar kon niet in ") + lossingbestand()
               + QStringLiteral(" worden bewaard; vul hem in de wedvluchtgegevens in voordat u de uitslag maakt."),
           MsgIcon::Critical, QStringLiteral("UDP-bestand inlezen"));
    return false;
}

racefile::LeesKoppeling racebestandkoppeling(QWidget *ouder)
{
    racefile::LeesKoppeling k;
    // The parent is captured as a plain pointer, so the window must outlive these callbacks.
    k.vraag = [ouder](const QString &tekst, const QString &titel, bool standaardNee) {
        return dialogs().message(ouder, tekst, titel, MsgIcon::Question, MsgButtons::YesNo,
                                 standaardNee ? MsgDefault::No : MsgDefault::Yes)
               == MsgResult::Yes;
    };
    k.melding = [](const QString &tekst, const QString &titel, bool kritiek) {
        msgbox(tekst, kritiek ? MsgIcon::Critical : MsgIcon::None, titel);
    };
    k.toonLog = [ouder](const QString &pad) {
        (void)tekstviewer::tonen(ouder, pad, QStringLiteral("UDP-bestand inlezen"));
    };
    return k;
}

namespace {

// The member a race file is of: the eight characters after the first "-"
// of its name ("A24-12345678.UDP"), or its first eight without one.
QString lidVanBestand(const QString &naam)
{
    const int streep = int(naam.indexOf(QLatin1Char('-')));
    return (streep >= 0 ? naam.mid(streep + 1, 8) : naam.left(8)).trimmed();
}

} // namespace

// Task 2 reads arrivals, any other value basketing. Returns the member taken from the file name,
// or an empty string when no file was chosen or no pass succeeded.
QString racebestandImporteren(QWidget *ouder, int taak)
{
    Globals &g = globals();
    const bool aankomst = taak == 2;
    QApplication::beep();
    const QString map = paths::existingNoCase(
        paths::join(g.programmapad, QStringLiteral("\\Transmit\\") + g.wedvluchtcode.trimmed() + QStringLiteral("\\")));
    const QString bestand =
        dialogs().openFile(ouder, QStringLiteral("Selecteer UDP bestand"), map,
                           aankomst ? QStringLiteral("W-bestanden (W*.UDP w*.udp)")
                                    : QStringLiteral("D-bestanden (D*.UDP d*.udp)"));
    if (bestand.isEmpty()) {
        msgbox(QStringLiteral("Er is geen geldig bestand gekozen!!"), MsgIcon::Critical,
               QStringLiteral("[ UDP-bestand kiezen ]"));
        return {};
    }

    const RaceData &rd = racedata();
    // The rows are collected first because leespositie needs the total before the first pass. Row
    // 0 is skipped.
    QList<int> rijen;
    for (int r = 1; r < rd.werk.rows(); ++r)
        if (!rd.werk.textMatrix(r, werkkolom::Vracht).trimmed().isEmpty())
            rijen << r;
    SharedObjects &s = shared();
    // Declared outside the loop, so all passes work on the same lists.
    racefile::Leeslijsten lijsten;
    const racefile::LeesKoppeling k = racebestandkoppeling(ouder);
    bool gelezen = false;
    for (int i = 0; i < rijen.size(); ++i) {
        // Has to be set before racebestandinvoer, which copies it into the input.
        g.udppoulenlezen = aankomst ? 1 : 0;
        racefile::LeesInvoer in = racebestandinvoer(rijen[i], bestand);
        in.modus = leespositie(i + 1, int(rijen.size()));
        in.udpinkorven = !aankomst;
        const racefile::LeesUitkomst u = racefile::udpinlezen({s.vspoule, s.duif, s.klok, s.lid, s.hok}, in, lijsten, k);
        // A No, a refused file or a failed store ends the series: the next
        // organisation would meet the same.
        if (!u.gelukt())
            break;
        // Set before the release time is taken over: a pass whose time could not be saved still
        // counts as read, and the member is still returned.
        gelezen = true;
        if (!lostijdOvernemen(u))
            break;
    }
    QApplication::beep();
    if (!gelezen)
        return {};
    g.klokingelezen = 99;
    if (!aankomst) {
        double kosten = 0;
        // Adds up the cost columns of row 1 from ExtraDuif through KostenKlok; the reminder
        // appears only after a basketing file and when the sum is above zero.
        for (int c = werkkolom::ExtraDuif; c <= werkkolom::KostenKlok; ++c)
            kosten += values::Val(rd.werk.textMatrix(1, c));
        if (kosten > 0)
            msgbox(QStringLiteral("Kontroleer de extra kosten etc. bij nivo 1 !!!!"), MsgIcon::None,
                   QStringLiteral(" [ Extra kosten invoeren! ] "));
    }
    return lidVanBestand(QFileInfo(bestand).fileName());
}

} // namespace qor
