/*
 * Turns the table of reported arrivals into one of four text lists: a question picks the list, the
 * table is sorted for it, the lines are built and written, and the written copy is shown and then
 * passed to the mail window. A cancelled question, a choice with nothing to list or a failed write
 * ends the run with false. The race data come from the shared globals, the tables and the
 * organisation from the caller.
 */
#include "exchange/windows/meldpostlijst.h"

#include "core/globals.h"
#include "exchange/meldpost.h"
#include "exchange/meldpostlijst.h"
#include "exchange/windows/udpmail.h"
#include "platform/grid.h"
#include "platform/values.h"
#include "platform/windows/tekstviewer.h"
#include "platform/windows/dialogs.h"

#include <optional>

namespace qor {

namespace {

// A whole number typed in a box; nothing for an empty, cancelled or
// unreadable answer.
std::optional<qint64> getalVragen(QWidget *ouder, const QString &vraag, const QString &titel)
{
    // The box opens with 1 filled in, so a bare OK answers 1.
    QString antwoord = QStringLiteral("1");
    if (!dialogs().input(ouder, vraag, titel, antwoord) || antwoord.trimmed().isEmpty())
        return std::nullopt;
    qint64 v = 0;
    // Text that is no number within these bounds gives nothing, just as Cancel does, so the caller
    // stops without a message; a readable 7 does come back and gets the caller's own line of why.
    if (!values::wholeNumber(antwoord.trimmed(), 0, 99999, &v))
        return std::nullopt;
    return v;
}

// A choice that leaves nothing to list ends with one line of why, so that
// the command does not just stop.
void geenLijst(QWidget *ouder, const QString &reden)
{
    msgbox(reden + QStringLiteral("\n\nEr is geen meldlijst gemaakt."), MsgIcon::Exclamation,
           QStringLiteral("Welke meldlijst printen"));
}

QString geenMeldingenVanaf(const Grid &meldpost, qint64 start)
{
    if (meldpost.rows() <= meldpost::kEersteRij)
        return QStringLiteral("Er zijn nog geen meldingen.");
    return QStringLiteral("Er is geen melding met startnummer %1; de meldingen lopen van 1 tot %2.")
        .arg(start)
        .arg(meldpost.rows() - meldpost::kEersteRij);
}

} // namespace

bool meldpostlijstVersturen(QWidget *parent, Grid &meldpost, Grid &gezet, int aantal, const QString &organisatie)
{
    using meldpostlijst::Lijst;
    if (meldpost.rows() < 2)
        return false;
    const std::optional<qint64> keuze = getalVragen(
        parent,
        QStringLiteral("1) Meldlijst t.b.v. ZLU.\r\n2) Meldlijst gesorteerd op snelheid\r\n"
                       "3) Aantal meldingen per inzetlokaal\r\n4) Meldlijst t.b.v. Teletekst.\r\n\r\n"
                       "ENTER uw keuze en klik op OK"),
        QStringLiteral("Welke meldlijst printen"));
    if (!keuze)
        return false;
    if (*keuze < 1 || *keuze > 4) {
        geenLijst(parent, QStringLiteral("Kies lijst 1, 2, 3 of 4."));
        return false;
    }
    // The cast needs the enumerators of Lijst to carry the menu's numbers; the check above keeps
    // other values out.
    const Lijst lijst = Lijst(*keuze);
    const Globals &g = globals();
    // This works on the caller's own table and comes before the start number is asked, since that
    // number counts rows in the sorted order. Cancelling the next question does not restore the
    // old order.
    meldpostlijst::sorteren(meldpost, lijst);
    int start = 1;
    if (lijst == Lijst::Zlu) {
        const std::optional<qint64> s = getalVragen(parent, QStringLiteral("Enter startnummer te printen prijzen/regels"),
                                                    QStringLiteral("Voer startnummer in."));
        // The first report is number 1: a start before it or beyond the
        // last report lists nothing.
        if (!s)
            return false;
        // Row 0 is not a report: with 13 rows the starts 1 to 12 pass.
        if (*s < 1 || *s > meldpost.rows() - 1) {
            geenLijst(parent, geenMeldingenVanaf(meldpost, *s));
            return false;
        }
        start = int(*s);
    }
    const meldpostlijst::Kop kop{organisatie, g.wedvlucht, g.losdatum, g.Welke_snelheid};
    QStringList regels;
    if (lijst == Lijst::Lokalen) {
        regels = meldpostlijst::lokalen(meldpost, gezet, kop);
    } else {
        // For the lists that ask no start number, start is still 1 here.
        const std::optional<QStringList> r = meldpostlijst::regels(meldpost, lijst, start, aantal, kop);
        if (!r) {
            geenLijst(parent, geenMeldingenVanaf(meldpost, start));
            return false;
        }
        regels = *r;
    }

    meldpostlijst::Bestanden bestanden;
    QString fout;
    if (!opslagresultaat(meldpostlijst::schrijven(regels, g.programmapad, organisatie.left(3), g.wedvlucht,
                                                  meldpostlijst::achtervoegsel(lijst), bestanden, &fout),
                         QStringLiteral("De meldlijst"), fout))
        return false;
    (void)tekstviewer::tonen(parent, bestanden.kopie, QStringLiteral("Meldlijst"));
    openUdpmail(parent, bestanden.kopie,
                QStringLiteral("Meldpost / klassering van wedvlucht: ") + g.wedvlucht.trimmed() + QStringLiteral(", ")
                    + organisatie.trimmed(),
                meldpostlijst::mailtekst(kop));
    // True says that the copy went to the mail window, not that a mail was sent.
    return true;
}

} // namespace qor
