// The cover letter that goes with a race file and the body of the mail that
// carries it: the same figures as the file's trailer, for the calculation
// station to check what it received.

#include "exchange/racefile.h"

#include "platform/values.h"

namespace qor::racefile {

namespace {

using values::Format;
using values::padLeft;

// Left margin of the letter only; the mail's lines start at the first column.
const QString kInspring(12, u' ');

// The rule starts under the margin and ends at column 77: 12 blanks and 65 dashes.
QString regelLijn()
{
    return kInspring + QString(65, u'-');
}

// The wide column for check numbers and totals, so that the figures stand right-aligned under each
// other after labels of equal length.
QString vijftien(const QString &t)
{
    return padLeft(t, 15);
}

QString vijftien(int n)
{
    return padLeft(QString::number(n), 15);
}

QString zes(int n)
{
    return padLeft(QString::number(n), 6);
}

// In these patterns mm is the month and nn the minutes; writing mm for both would print the month
// in the time.
QString losdatumtekst(const Uitkomst &u)
{
    return Format(u.losdatum, QStringLiteral("dd-mm-yyyy hh:nn")) + QStringLiteral(" uur");
}

QString aanmaaktekst(const Uitkomst &u)
{
    return Format(u.nu, QStringLiteral("dd-mm-yyyy hh:nn:ss")) + QStringLiteral(" UUR");
}

QString organisatieregel(const Uitkomst &u, const QString &label)
{
    QString naam = u.organisatie;
    // Only blanks at the end go, so that the label follows the name directly; a name of nothing
    // but blanks ends up empty, which also ends the loop.
    while (naam.endsWith(u' '))
        naam.chop(1);
    return naam + label + values::Str(u.niveau);
}

// The five check-number lines with their line counts, in the letter's or
// the mail's wording.
QStringList kontroleregels(const Uitkomst &u, const QStringList &labels)
{
    QStringList r;
    // Label i - 1 belongs to check number i, so the callers must pass five labels in that order.
    // There are only four line counts to draw on: i = 1..5 reads aantal[0], [1], [2], [3], [3],
    // and numbers 4 and 5 therefore show the same count. Check number 0 is left to the callers,
    // who print it without a count.
    for (int i = 1; i <= 5; ++i)
        r << labels.at(i - 1) + vijftien(u.cijfers.kontrole[size_t(i)]) + QStringLiteral("   Aantal recs: ")
                 + zes(u.cijfers.aantal[size_t(qMin(i, 4) - 1)]);
    return r;
}

} // namespace

// Gives the letter as a list with one entry per printed line, an empty entry being a blank line.
// The single-level form names the organisation and its level; the other form says that the file
// holds all levels.
QStringList aanbiedingsbrief(const Uitkomst &u)
{
    QStringList b;
    b << QString() << QString() << QString();
    b << kInspring + QStringLiteral("AANBIEDINGSBRIEF/KONTROLE-STAAT UNIVERSELE DIGITALE POULEBRIEF");
    b << regelLijn();
    // A station of more than four characters is cut to its first four here; the mail prints
    // inzetlokaal instead.
    b << kInspring + QStringLiteral("INZETLOKAAL    : ") + u.station.left(4);
    if (u.selectie) {
        b << kInspring + QStringLiteral("SAMENSPEL/CC   : ") + organisatieregel(u, QStringLiteral(", NIVEAU:"));
        b << kInspring + QStringLiteral("WEDVLUCHT VANAF: ") + u.wedvluchtnaam;
    } else {
        b << kInspring + QStringLiteral("WEDVLUCHT VANAF: ") + u.wedvluchtnaam + QStringLiteral(", alle-niveaus");
    }
    b << kInspring + QStringLiteral("LOSDATUM/TIJD  : ") + losdatumtekst(u);
    b << regelLijn();
    // A file of all levels has no level of its own and shows 0.
    b << kInspring + QStringLiteral("GEGEVENS ZIJN VAN NIVEAU     :") + vijftien(u.selectie ? u.niveau : 0);
    b << kInspring + QStringLiteral("AANTAL RECORDS IN HET BESTAND:") + vijftien(u.cijfers.regels);
    b << kInspring + QStringLiteral("KONTROLE-GETAL LOSPLAATS  (0):") + vijftien(u.cijfers.kontrole[0]);
    b << kontroleregels(u, {kInspring + QStringLiteral("KONTROLE-GETAL DEELNEMERS (1):"),
                            kInspring + QStringLiteral("KONTROLE-GETAL POULESTATEN(2):"),
                            kInspring + QStringLiteral("KONTROLE-GETAL KLOKKEN    (3):"),
                            kInspring + QStringLiteral("KONTROLE-GETAL DUIVEN     (4):"),
                            kInspring + QStringLiteral("KONTROLE-GETAL INKORVEN   (5):")});
    b << regelLijn();
    b << kInspring + QStringLiteral("AANMAAKDATUM/TIJD  *.UDP of *.ZIP BESTAND: ") + aanmaaktekst(u);
    b << kInspring + QStringLiteral("DE GEGEVENS STAAN ONDER DE NAAM: >> ") + u.bestandsnaam;
    b << kInspring + QStringLiteral("<< IN HET ZIP BESTAND OF OP HET OPSLAGMEDIUM");
    b << regelLijn();
    // These labels carry their own leading blanks instead of the margin, counted so that every
    // colon after INKORFLEIDER falls in column 39; a changed label needs its blanks recounted. The
    // blank entries between them leave room for writing.
    b << QString() << kInspring + QStringLiteral("IDENTIFICATIE OPSLAGMEDIUM:") << QString()
      << QStringLiteral("                    NAAM  INKORFLEIDER:") << QString()
      << QStringLiteral("                    ADRES INKORFLEIDER:") << QString()
      << QStringLiteral("               WOONPLAATS INKORFLEIDER:") << QString()
      << QStringLiteral("                 TEL. NR. INKORFLEIDER:") << QString()
      << QStringLiteral("             HANDTEKENING INKORFLEIDER:") << QString();
    b << regelLijn();
    return b;
}

// The same figures as the letter, gathered line by line and returned as one text. The check-number
// lines come from kontroleregels() as well, so letter and mail can differ in wording but not in
// numbers.
QString mailtekst(const Uitkomst &u)
{
    QStringList m;
    m << QStringLiteral("Aanbiedingsbrief Universele Digitale Poulenbrief") << QString();
    // The station's own NPO number, as answered: the offset that keeps the
    // file names of a combined station apart is no part of it.
    m << QStringLiteral("Inzetlokaal    : ") + u.inzetlokaal;
    if (u.selectie) {
        m << QStringLiteral("Samenspel/CC   : ") + organisatieregel(u, QStringLiteral(", Niveau:"));
        m << QStringLiteral("Wedvlucht vanaf: ") + u.wedvluchtnaam;
    } else {
        m << QStringLiteral("Wedvlucht vanaf: ") + u.wedvluchtnaam + QStringLiteral(", alle-niveaus");
    }
    m << QStringLiteral("Losdatum/tijd  : ") + losdatumtekst(u) << QString();
    m << QStringLiteral("Records in het bestand       :") + vijftien(u.cijfers.regels);
    m << QStringLiteral("Kontrole-getal losplaats  (0):") + vijftien(u.cijfers.kontrole[0]);
    m << kontroleregels(u, {QStringLiteral("Kontrole-getal deelnemers (1):"), QStringLiteral("Kontrole-getal poulestaten(2):"),
                            QStringLiteral("Kontrole-getal klokken    (3):"), QStringLiteral("Kontrole-getal duiven     (4):"),
                            QStringLiteral("Kontrole-getal inkorven   (5):")});
    m << QString();
    m << QStringLiteral("Aanmaakdatum/tijd  Bestand   :") + aanmaaktekst(u) << QString();
    m << QStringLiteral("E-MAIL VERZONDEN NAAR VOLGENDE ADRES(SEN):") << QString();
    // Joining puts a line break between entries only. Because the last entry is empty, the text
    // still ends in CR LF, right below the heading for the addresses.
    return m.join(QStringLiteral("\r\n"));
}

// The race name loses its outer blanks only: " Race 1 " gives "Race 1-W-UDP.pdf" for a W-file and
// "Race 1-D-UDP.pdf" otherwise.
QString briefdocumentnaam(const Uitkomst &u)
{
    return u.wedvluchtnaam.trimmed() + (u.wbestand ? QStringLiteral("-W-UDP") : QStringLiteral("-D-UDP"))
           + QStringLiteral(".pdf");
}

} // namespace qor::racefile
