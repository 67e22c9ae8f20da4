/*
 * Sets a participant's basketing statement again as lines of text. leesDuiven collects the pigeons
 * from two record stores and has vaccinatie turn the vaccine data into a mark; opmaken lays out
 * heading, pools, pigeons, costs and signatures. opmaken reads no store, so pigeons, counts and
 * print time must be in the Kopie beforehand.
 */
#include "results/statementcopies.h"

#include "basketing/inkorfstaat.h"
#include "core/records.h"
#include "core/recordstore.h"
#include "platform/values.h"

namespace qor::kopiestaat {

namespace {

using values::Format;

// The statement's columns write a longer text whole.
constexpr auto R = &values::padLeftWhole;
// Amounts are held in cents: 1250 is formatted as 12.50.
QString E(qint64 c, const char *p) { return Format(double(c) / 100.0, QString::fromLatin1(p)); }
// Zero becomes an empty text, so a pigeon without a second band shows a blank column instead of
// zeros.
QString nulLeeg(qint64 v, const char *p) { return v == 0 ? QString() : Format(double(v), QString::fromLatin1(p)); }

const QString kKop = QStringLiteral(" Get   1e-band   2e-band    Chipring     J-Aluring    Mandnr  Vaccin");

} // namespace

// The results are all three characters wide. A vaccination counts for less than 365 days: after
// 364 days it is " OK", after 365 "NOK". A blank mark means that no record was found, which
// differs from "NOK".
QString vaccinatie(bool gevonden, qint64 vaccin, const QDate &datum, const QDate &vandaag)
{
    if (!gevonden)
        return QStringLiteral("   ");
    if (vaccin == 0)
        return QStringLiteral("NOK");
    return datum.isValid() && datum.daysTo(vandaag) < 365 ? QStringLiteral(" OK") : QStringLiteral("NOK");
}

QStringList opmaken(const Kopie &k, int regelsPerPagina)
{
    QStringList r;
    const QString deelnemer = QStringLiteral("DEELNEMER    : ") + k.lidnr.trimmed() + QStringLiteral(", ") + k.naam.trimmed()
        + QStringLiteral(", AFSTAND: ") + Format(k.afstand, QStringLiteral("#######0")) + QStringLiteral(" meter");
    const QString wedvlucht = QStringLiteral("WEDVLUCHT    : ") + k.wedvluchtnaam + QStringLiteral(", Losdatum: ")
        + Format(k.losdatum, QStringLiteral("ddd dd/MM/yyyy HH:mm:ss uur"));
    r << QStringLiteral("INKORFSTAAT  : printdatum/tijd: ") + Format(k.nu, QStringLiteral("dd/MM/yyyy HH:mm:ss uur"));
    r << wedvlucht << deelnemer;
    r << QStringLiteral("INKORFCENTRUM: ") + k.lokaal + QLatin1Char(' ') + k.clubnaam.trimmed() + QLatin1Char(' ')
            + k.plaats.trimmed()
      << QString();
    r << QStringLiteral("POULE-STAAT: ") + k.organisatie.trimmed();
    QString poul = QStringLiteral("Poul  "), inleg = QStringLiteral("Inleg "), ster = QStringLiteral("******"),
            aantal = QStringLiteral("Aantal");
    QList<int> getoond;
    for (int n = 1; n <= AantalPoules; ++n) {
        const QString naam = k.ps.poulenaam[size_t(n)];
        const ushort c = naam.isEmpty() ? 0 : naam.at(0).unicode();
        // A pool is shown when its name starts with a character from "!" to "Z"; an empty name, a
        // leading space or a lower-case letter leaves it out.
        if (c >= 33 && c <= 90)
            getoond << n;
    }
    const auto koppen = poulkoppen(k.ps, getoond, 3);
    for (int n : std::as_const(getoond)) {
        // The four table lines grow together by four characters per pool. Both koppen and the
        // counts are indexed by pool number, not by position in getoond.
        poul += R(koppen[size_t(n)], 4);
        inleg += R(QString::number(poulprijs(k.ps, n)), 4);
        ster += QStringLiteral("****");
        aantal += R(QString::number(k.telling.poul[size_t(n)]), 4);
    }
    r << poul << inleg << ster << aantal << QString();
    r << kKop << QString(120, u'-');
    // Counting starts with the lines already set, so the first page holds fewer pigeons than the
    // following ones.
    int opPagina = int(r.size());
    for (const Duif &d : k.duiven) {
        // With 66 lines per page, the pigeon that brings opPagina to 60 triggers the break, since
        // 60 + 7 exceeds 66.
        r << R(Format(double(d.get), QStringLiteral("###0")), 4) + R(nulLeeg(d.band1, "##0000"), 10)
                + R(nulLeeg(d.band2, "##0000"), 10) + R(d.chipring, 12) + R(d.ringkey, 14)
                + R(nulLeeg(d.mandnr, "######00"), 10) + QString(5, u' ') + d.vaccin;
        // The page check: seven lines of room.
        if (++opPagina + 7 > regelsPerPagina) {
            r << QStringLiteral("\f") << QStringLiteral("VERVOLG INKORFSTAAT: printdatum/tijd: ")
                    + Format(k.nu, QStringLiteral("dd/MM/yyyy HH:mm:ss uur"))
              << wedvlucht << deelnemer << QString() << kKop << QString(120, u'-');
            // Six heading lines follow the form feed, which is an entry of its own in the list but
            // takes no line on the page.
            opPagina = 6;
        }
    }
    r << QString(120, u'-');

    const Kosten kosten = berekenKosten(k.telling, k.ps);
    r << QString() << QStringLiteral("KOSTEN: ") + k.organisatie.trimmed();
    r << inkorfstaat::kostenregels(k.telling, k.ps, kosten, QStringLiteral("###0.000"));
    const QString gat = QStringLiteral("                      ");
    if (kosten.gepould() > 0)
        r << QStringLiteral("Totaal gepould             :") + gat + R(E(kosten.gepould(), "#####0.00"), 8);
    // The second half of the pattern is for negative amounts and puts the minus sign behind the
    // figure.
    if (kosten.uitbetaald != 0)
        r << QStringLiteral("Uitbetaald vorige wedvlucht:") + gat + R(E(kosten.uitbetaald, "####0.00;###0.00-"), 8);
    if (kosten.saldo() != 0)
        r << QStringLiteral("Subtotaal:                                        ")
                + R(E(kosten.saldo(), "####0.00;###0.00-"), 8);
    const qint64 betaald = k.telling.betaald;
    // The second argument is what remains after payment: a balance of 5000 cents with 3000 paid
    // passes 2000.
    for (const inkorfstaat::Betaalregel &b : inkorfstaat::betaalregels(betaald, kosten.saldo() - betaald)) {
        if (b.naLeeg)
            r << QString();
        r << b.tekst;
    }
    r << QString();
    r << QStringLiteral("HANDTEKENING DEELNEMER                                                                      "
                        "HANDTEKENING INKORFLEIDER(S)");
    return r;
}

QList<Duif> leesDuiven(RecordStore &duif, RecordStore &hok, const QString &lidnr, qint64 inleg, const QDate &vandaag)
{
    QList<Duif> l;
    if (!duif.isOpen())
        return l;
    const QString lid = lidnr.trimmed();
    // The index must be chosen before the seek. Index and position of both stores are changed here
    // and not put back.
    duif.setIndex(QStringLiteral("Lidget"));
    // The search starts at the member's sequence number 0001; if that key is absent the result is
    // empty, even if he has later numbers.
    if (duif.seek(lid + QStringLiteral("0001")) != 0)
        return l;
    // inleg limits the records visited, not the pigeons returned: a record of another member is
    // skipped but still counts.
    for (qint64 n = 0; n < inleg && !duif.eof(); ++n, duif.moveNext()) {
        if (duif.text(QStringLiteral("Lid")).trimmed() != lid)
            continue;
        Duif d;
        d.get = values::ValInt(duif.text(QStringLiteral("Get(1)")));
        d.band1 = values::ValInt(duif.text(QStringLiteral("1e-band")));
        d.band2 = values::ValInt(duif.text(QStringLiteral("2e-band")));
        d.mandnr = values::ValInt(duif.text(QStringLiteral("Mandnr")));
        d.chipring = duif.text(QStringLiteral("Chipring")).trimmed();
        d.ringkey = duifRingkey(duif);
        // Reset for each pigeon, so that one without a record, or a closed hok store, gets the
        // blank mark and not the data of the pigeon before it.
        bool gevonden = false;
        qint64 vaccin = 0;
        QDate datum;
        if (hok.isOpen()) {
            hok.setIndex(QStringLiteral("Ringnummer"));
            if (hok.seek(duif.text(QStringLiteral("Alu-ring"))) == 0) {
                gevonden = true;
                vaccin = values::ValInt(hok.text(QStringLiteral("Vaccin")));
                datum = hok.field(QStringLiteral("Datum-vaccin")).toDate();
            }
        }
        d.vaccin = vaccinatie(gevonden, vaccin, datum, vandaag);
        l << d;
    }
    return l;
}

} // namespace qor::kopiestaat
