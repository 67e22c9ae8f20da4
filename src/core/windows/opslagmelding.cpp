/*
 * Closes a group of shared stores and hands the outcome, a Dutch subject for the message and the
 * error text to opslagresultaat, whose answer goes back to the caller as the result.
 */
#include "core/windows/opslagmelding.h"

#include "core/stores.h"
#include "platform/windows/dialogs.h"

namespace qor {

bool basisbestandenSluiten()
{
    QString fout;
    return opslagresultaat(sluitbasisbestanden(&fout), QStringLiteral("De laatste wijziging in de basisbestanden"),
                           fout);
}

bool wedvluchtbestandenSluiten()
{
    QString fout;
    return opslagresultaat(sluitwedvluchtbestanden(&fout),
                           QStringLiteral("De laatste wijziging in de wedvluchtbestanden"), fout);
}

bool allebestandenSluiten()
{
    QString fout;
    return opslagresultaat(sluitallebestanden(&fout), QStringLiteral("De laatste wijziging in de bestanden"), fout);
}

} // namespace qor
