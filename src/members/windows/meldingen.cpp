#include "members/windows/meldingen.h"

#include "platform/windows/dialogs.h"

namespace qor::members {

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

} // namespace qor::members
