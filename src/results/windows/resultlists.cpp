// The lists after the result in the results window's run: the short
// classification per centre, the winners per club, the highest percentages
// and the distribution statement, each to its text file and, when chosen,
// to the printer.

#include "results/windows/uitslag.h"

#include "core/globals.h"
#include "core/shared.h"
#include "platform/windows/dialogs.h"
#include "platform/windows/pageprinter.h"
#include "race_setup/racedata.h"
#include "results/windows/lijstprinter.h"
#include "results/windows/listprinter.h"

#include <QGuiApplication>

#include <optional>

namespace qor {

using namespace uitslag;

namespace {

// Loads the clubs in two forms: a map to look one up by number, and a list of the numbers that
// keeps the order of the index. With the store closed both stay empty and the lists are still
// made.
void verenigingenLezen(Lijstbron &bron)
{
    RecordStore &ver = shared().ver;
    if (!ver.isOpen())
        return;
    ver.setIndex(QStringLiteral("Vernr"));
    for (ver.moveFirst(); !ver.eof(); ver.moveNext()) {
        Vereniging v;
        v.nummer = ver.text(QStringLiteral("Vernr")).trimmed();
        v.naam = ver.text(QStringLiteral("Naam-vereniging"));
        v.plaats = ver.text(QStringLiteral("Plaatsnaam"));
        // A record without a number is skipped. When a number occurs twice the first record
        // counts, so the order list holds it once.
        if (v.nummer.isEmpty() || bron.verenigingen.contains(v.nummer))
            continue;
        bron.verenigingen.insert(v.nummer, v);
        bron.verenigingsvolgorde.append(v.nummer);
    }
}

// Runs `maak` on the list's text file and, when printing was chosen, on the
// printer.
void lijst(Lijstcontext &ctx, const std::function<void(Lijstuitvoer &, const Lijstkop &, const Lijstbron &)> &maak)
{
    // Without a result `maak` is not called at all; callers that keep its outcome must allow for
    // that.
    if (!ctx.uitkomst || !ctx.uitkomst->resultaat)
        return;
    const Uitkomst &u = *ctx.uitkomst;
    Lijstkop kop;
    kop.organisatie = racedata().organisatie().trimmed();
    kop.uitslagnaam = ctx.wedvluchtnaam;
    kop.losdatum = globals().losdatum;
    kop.aantalduiven = u.samenstelling->aantalduiven;
    Lijstbron bron;
    bron.resultaat = u.resultaat;
    // The members are pointed to, not copied, so ctx.uitkomst has to stay in place until `maak`
    // has returned.
    bron.leden = &u.invoer->leden;
    verenigingenLezen(bron);

    const QString titel = lijsttitel();
    // The destination is asked for only when printing was chosen. If it is refused, the list still
    // goes to its text file.
    const bool printen = ctx.printen && lijstbestemming(nullptr, titel);
    Paginaprinter pp;
    Lijstuitvoer uit(ctx.bestand, &pp, printen);
    maak(uit, kop, bron);
    // The print job is closed here once for the whole list, under the title it was started with.
    if (printen)
        afdrukresultaat(printer().endDoc(), titel);
}

} // namespace

void registreerResultaatlijsten()
{
    registreerLijst(QStringLiteral("6"), [](Lijstcontext &ctx) {
        // Stays empty when lijst() returned early for want of a result. That tells "no list made"
        // from a list that was made but has no centres.
        std::optional<VerkorteKlasseringUitkomst> u;
        lijst(ctx, [&u](Lijstuitvoer &uit, const Lijstkop &kop, const Lijstbron &bron) {
            u = verkorteKlassering(uit, kop, bron);
        });
        // An empty list, or a centre without its name, is said.
        if (!u)
            return;
        // An empty list gets its own message. Otherwise the centres missing from the club file are
        // named together in one message, joined by commas.
        if (u->centra == 0)
            msgbox(QStringLiteral("Verkorte klassering per inkorfcentrum: deze uitslag heeft geen prijswinnaars."),
                   MsgIcon::Exclamation, QStringLiteral("Verkorte klassering"));
        else if (!u->ontbrekend.isEmpty())
            msgbox(QStringLiteral("Verkorte klassering per inkorfcentrum: niet in het verenigingenbestand (vermeld "
                                  "onder hun nummer, zonder naam): ")
                       + u->ontbrekend.join(QStringLiteral(", ")),
                   MsgIcon::Exclamation, QStringLiteral("Verkorte klassering"));
    });
    registreerLijst(QStringLiteral("7"), [](Lijstcontext &ctx) {
        lijst(ctx, [](Lijstuitvoer &uit, const Lijstkop &kop, const Lijstbron &bron) {
            winnaars(uit, kop, bron, globals().Welke_snelheid);
        });
    });
    registreerLijst(QStringLiteral("8"), [](Lijstcontext &ctx) {
        // Tested before the question, so the user is not asked about a list that cannot be made.
        if (!ctx.uitkomst)
            return;
        // Yes passes `alle` as true, for the percentages of all participants; the answer is fixed
        // before the list is started.
        const bool alle = msgbox(QStringLiteral("Van alle deelnemers het prijs-percentage printen? J/N"),
                                 MsgIcon::Question, QStringLiteral("Hoogstepercentage printen"), MsgButtons::YesNo)
            == MsgResult::Yes;
        lijst(ctx, [alle](Lijstuitvoer &uit, const Lijstkop &kop, const Lijstbron &bron) {
            hoogstePercentage(uit, kop, bron, alle);
        });
    });
    registreerLijst(QStringLiteral("9"), [](Lijstcontext &ctx) {
        // In this station mode the list is skipped entirely: neither the text file nor a print job
        // is started from here.
        if (globals().stationmodus == -99)
            return;
        lijst(ctx, [](Lijstuitvoer &uit, const Lijstkop &kop, const Lijstbron &bron) { verdeelstaat(uit, kop, bron); });
    });
}

} // namespace qor
