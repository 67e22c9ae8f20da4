/*
 * Builds a bar code text from an address and a postcode, and chooses between two name fields. The
 * postcode is checked first, then one pass over the address appends the house number and its
 * addition. The name overloads lead from the shared record to the two-text one, which decides.
 */
#include "core/kix.h"

#include "core/shared.h"

namespace qor {

namespace {

// ASCII only, where QChar's own tests would also accept other scripts' digits and accented
// letters.
bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }
bool isLetter(QChar c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }

} // namespace

QString kixcode(const QString &adres, const QString &postcode)
{
    QString pc = postcode.trimmed();
    if (pc.size() == 6)
        pc.insert(4, u' ');
    if (pc.size() != 7)
        return QString();
    const QString cijfers = pc.left(4);
    const QString letters = pc.right(2).toUpper();
    // The bar code has no symbol for anything else; such a postcode would
    // give a label the sorting machines cannot read.
    for (QChar c : cijfers) {
        if (!isDigit(c))
            return QString();
    }
    for (QChar c : letters) {
        if (!isLetter(c))
            return QString();
    }
    QString code = cijfers + letters;

    enum class Stand { VoorNummer, Huisnummer, Toevoeging };
    Stand stand = Stand::VoorNummer;
    bool blankGezien = false;
    int toevoegingTeller = 0;
    for (QChar c : adres.trimmed()) {
        // Only a digit after a blank starts the number, so the 2 of "2e Straat 5" is passed over.
        if (stand == Stand::VoorNummer) {
            if (c == u' ')
                blankGezien = true;
            else if (blankGezien && isDigit(c)) {
                stand = Stand::Huisnummer;
                code += c;
            }
            continue;
        }
        if (stand == Stand::Huisnummer) {
            if (isDigit(c)) {
                code += c;
                continue;
            }
            // The first character after the number opens the addition; a
            // separator there is not copied, the "X" is.
            stand = Stand::Toevoeging;
            code += u'X';
            if (isLetter(c))
                code += c.toUpper();
            toevoegingTeller = 1;
            continue;
        }
        // Separators count towards the six too: "12 a bcdef" gives 12XABCD.
        if (toevoegingTeller >= 6)
            break;
        if (isLetter(c))
            code += c.toUpper();
        else if (isDigit(c))
            code += c;
        ++toevoegingTeller;
    }
    // "Kerkstraat 12-a" with "1234ab" gives 1234AB12XA; without a house number only the postcode
    // remains.
    return code;
}

QString naamopuitslag()
{
    return naamopuitslag(shared().lid);
}

QString naamopuitslag(const RecordStore &lid)
{
    return naamopuitslag(lid.text(QStringLiteral("Naam op uitslag")), lid.text(QStringLiteral("Naam")));
}

QString naamopuitslag(const QString &naamOpUitslag, const QString &naam)
{
    // A blank first name falls back to the second; the chosen text is returned untrimmed.
    return naamOpUitslag.trimmed().isEmpty() ? naam : naamOpUitslag;
}

} // namespace qor
