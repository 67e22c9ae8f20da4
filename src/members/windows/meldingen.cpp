/*
 * Holds the questions and messages that several windows share, and the backup step that comes
 * before a bulk change. The messages only tell the user what is wrong; putting a value back or
 * reopening a cell is up to the caller. `bulkBevestigen` asks for the change first and then passes
 * on to `backupAanbieden`, which closes the stores, has them archived through a hook and opens
 * them again.
 */
#include "members/windows/meldingen.h"

#include "core/coordinaten.h"
#include "core/globals.h"
#include "core/stores.h"
#include "core/windows/opslagmelding.h"
#include "members/koppelingen.h"
#include "members/ledentabel.h"
#include "platform/paths.h"
#include "platform/windows/dialogs.h"

namespace qor::members {

// `Lidinvoer::opslaan` hands this function along in `LidVragen`, so the question belongs to the
// saving of a member and its answer goes back there.
bool vraagHokringen()
{
    return askYesNo(QStringLiteral("NPO-lidnummer is gewijzigd. Hokringentabel bijwerken?"),
                    QStringLiteral("Hokringentabel bijweken!"));
}

void meldLengteFout()
{
    msgbox(QStringLiteral("NPO-lidnummer moet precies acht posities lang zijn"));
}

void meldNummerBezet(const QString &nummer)
{
    msgbox(QStringLiteral("NPO-lidnummer %1 is al in gebruik bij een ander lid. Het nummer is niet gewijzigd.")
               .arg(nummer.trimmed()),
           MsgIcon::Exclamation, QStringLiteral("NPO-lidnummer"));
}

void meldGeenNummer(const QString &veld, const QString &tekst, const QString &titel)
{
    // Both texts are filled in with one `arg` call, so a "%1" or "%2" that the user typed appears
    // as typed and is not replaced in turn.
    msgbox(QStringLiteral("%1: \"%2\" is geen nummer.\n\nTyp alleen cijfers.").arg(veld, tekst.trimmed()),
           MsgIcon::Exclamation, titel);
}

void meldGeenCoordinaat(int kolom, const QString &tekst, const QString &titel)
{
    // Anything other than `GPSNoord` is named as east, so callers must pass only the two
    // coordinate columns.
    const QString veld = kolom == GPSNoord ? QStringLiteral("GPS-Noord") : QStringLiteral("GPS-Oost");
    // The more specific message goes first: when `decimaleGradenTekst` has a text for this input,
    // that one is shown and the general explanation is skipped. The limit passed along is 90 for
    // north and 99 for east.
    if (const std::optional<QString> decimaal = decimaleGradenTekst(tekst, kolom == GPSNoord ? 90 : 99)) {
        msgbox(veld + QStringLiteral(": ") + *decimaal, MsgIcon::Exclamation, titel);
        return;
    }
    msgbox(QStringLiteral("%1: \"%2\" is geen coördinaat.\n\nTyp graden, minuten en seconden achter elkaar, "
                          "met een punt of komma voor de decimalen: bijvoorbeeld 515530,12 (51° 55' 30,12\").")
               .arg(veld, tekst.trimmed()),
           MsgIcon::Exclamation, titel);
}

Backup ledenBackup()
{
    return {QStringLiteral("\\backup\\leden.zip"), QStringLiteral("\\lid.i*")};
}

Backup verenigingenBackup()
{
    return {QStringLiteral("\\backup\\verenigingen.zip"), QStringLiteral("\\verenigingen*.*")};
}

Backup hokringenBackup()
{
    return {QStringLiteral("\\backup\\hokringen.zip"), QStringLiteral("\\hokringen*.*")};
}

void backupAanbieden(QWidget *ouder, const Backup &backup)
{
    const auto &archief = koppelingen().archief;
    // Tested before the question, since a "Ja" could not be carried out without the hook.
    if (!archief)
        return;
    // On "Nee" the stores have not been touched and simply stay open.
    if (!askYesNo(QStringLiteral("Backup van de gegevens maken voordat ze worden gewijzigd? Klik op Ja of Nee"),
                  QStringLiteral("Back-up maken")))
        return;
    // The store goes into the archive whole: closed, then opened again for
    // the work that follows.
    basisbestandenSluiten();
    const QString pad = globals().programmapad;
    // The files are closed only until the hook returns, so the hook must be finished with them by
    // then. Its outcome is not looked at: the stores are opened again in any case.
    archief(ouder, paths::join(pad, backup.archief), paths::join(pad, backup.masker));
    openbasisbestanden();
}

bool bulkBevestigen(QWidget *ouder, const QString &vraag, const QString &titel, const Backup &backup,
                    bool okAnnuleren)
{
    const MsgResult antwoord = msgbox(vraag, MsgIcon::Question, titel,
                                      okAnnuleren ? MsgButtons::OkCancel : MsgButtons::YesNo, MsgDefault::No);
    // Only the confirming answer of the button set in use counts, Ok for one and Yes for the
    // other; every other result leaves the store as it is.
    if (antwoord != (okAnnuleren ? MsgResult::Ok : MsgResult::Yes))
        return false;
    // Declining the backup does not call off the change: the result is true whether or not an
    // archive was made.
    backupAanbieden(ouder, backup);
    return true;
}

} // namespace qor::members
