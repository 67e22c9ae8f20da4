/*
 * Writes the current classification to a local text file and, when the configured port stands for
 * a kind of transfer, sends that file on. The lines come from publicatieregels; the settings are
 * read anew on each call. Results are not returned but reported through the optional caption
 * callback.
 */
#include "championships/klasseringpublicatie.h"

#include "championships/klassering.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "platform/safefile.h"
#include "platform/values.h"

#include <QDir>

namespace qor::klassering {

namespace {

QString foutcaption(const QString &wedvluchtnaam, int nummer, const QString &tekst)
{
    return QStringLiteral("klokken lichten:  ") + wedvluchtnaam + QStringLiteral(". Fout opgetreden Error : ")
           + QString::number(nummer) + QStringLiteral(" -- ") + tekst;
}

} // namespace

QString publicatiebestand()
{
    return paths::join(paths::classificationFolder(), QStringLiteral("klassering.txt"));
}

void publiceren(const Grid &t, const Klasseringpublicatie &p, const overdracht::Opties &opties)
{
    // The callback may be unset; this wrapper spares each report its own test.
    const auto caption = [&p](const QString &tekst) {
        if (p.caption)
            p.caption(tekst);
    };
    const QString lokaal = publicatiebestand();
    const ftp::Instellingen s = overdracht::leesOverdrachtinstellingen();
    const overdracht::Soort soort = overdracht::soortVoorPoort(s.poort);
    QString fout;
    // The folder is made first, and saveLines runs only if that worked. When the folder fails,
    // fout stays empty and the message below carries no reason.
    const bool geschreven = QDir().mkpath(paths::classificationFolder())
                            && saveLines(lokaal, publicatieregels(t, p.deelnemers, p.wedvluchtnaam, p.losdatum), &fout);
    // The local file has been written by now, so it exists even without a transfer. In that case a
    // failed write is not reported.
    if (soort == overdracht::Soort::Geen)
        return;
    if (!geschreven) {
        // Sending the file of an earlier participant would show members an
        // old classification as the current one.
        caption(foutcaption(p.wedvluchtnaam, 75,
                            QStringLiteral("%1 kon niet worden geschreven. %2")
                                .arg(QDir::toNativeSeparators(lokaal), fout)));
        return;
    }
    // The wrapper goes along, so the transfer can report its own progress in the same caption.
    const overdracht::Uitkomst u = overdracht::overdragen(
        s, lokaal, overdracht::remotePad(s.map, QStringLiteral("klassering.txt")), caption, opties);
    if (u.gelukt)
        caption(QStringLiteral("Klokken lichten, bezig met:  ") + p.wedvluchtnaam + QStringLiteral(".  Verzenden van ")
                + QDir::toNativeSeparators(lokaal) + QStringLiteral(" is gereed. [ ")
                + values::Format(Clock::currentDateTime(), QStringLiteral("dd-mm-yyyy hh:nn:ss"))
                + QStringLiteral(" ]"));
    else
        caption(foutcaption(p.wedvluchtnaam, u.fout, u.tekst));
}

} // namespace qor::klassering
