#include "clocks/klokopslag.h"

#include "basketing/clocks.h"
#include "basketing/tasktables.h"
#include "clocks/klokplek.h"
#include "core/recordstore.h"
#include "platform/grid.h"
#include "platform/values.h"

namespace qor::clocks {

namespace {

QString uurtekst(const QDateTime &m)
{
    return m.toString(QStringLiteral("hh:mm:ss"));
}

// The record of the member's clock (one of his two), its fields by
// `velden`, stored.
Klokplaats opslaan(RecordStore &klok, const Klokregistratie &k, const std::function<bool(int kloknr)> &velden)
{
    Klokplaats p;
    const Klokplek plek = klokplek(klok, k.lidnr, k.zetslag);
    if (plek.kloknr == 0) {
        p.ok = false;
        p.fout = derdeKlok(k.lidnr);
        p.titel = QStringLiteral("Wedvluchtgegevens inlezen");
        return p;
    }
    p.kloknr = plek.kloknr;
    if (!velden(plek.kloknr) || !klok.setField(QStringLiteral("Systeem"), k.systeem) || (k.extra && !k.extra(klok))
        || !klok.update()) {
        klok.cancelUpdate();
        p.ok = false;
        p.fout = QStringLiteral("Klok %1 kon niet worden opgeslagen: %2")
                     .arg(klokSleutel(k.lidnr, plek.kloknr), klok.lastError());
    }
    return p;
}

} // namespace

Klokplaats klokInkorven(RecordStore &klok, const Klokregistratie &k)
{
    return opslaan(klok, k, [&](int nr) {
        return klok.setField(QStringLiteral("Ver"), k.ver) && klok.setField(QStringLiteral("Lid"), k.lidnr)
            && klok.setField(QStringLiteral("SLEUTEL"), klokSleutel(k.lidnr, nr))
            && klok.setField(QStringLiteral("Kloknr"), nr)
            && klok.setField(QStringLiteral("DAG1"), values::weekdayFromFriday(k.zetslag.date()))
            && klok.setField(QStringLiteral("TIJD1"), uurtekst(k.zetslag))
            && klok.setField(QStringLiteral("ZETSLAG"), k.zetslag) && klok.setField(QStringLiteral("Type"), 2)
            && klok.setField(QStringLiteral("Invoer"), 2);
    });
}

Klokplaats klokAankomst(RecordStore &klok, Grid &kt, const Klokregistratie &k)
{
    if (kt.rows() < 2)
        kt.setRows(2);
    const Klokplaats p = opslaan(klok, k, [&](int nr) {
        kt.setTextMatrix(1, klokkolom::Pkey, klok.text(QStringLiteral("Pkey")));
        kt.setTextMatrix(1, klokkolom::Ver, k.ver);
        kt.setTextMatrix(1, klokkolom::Lid, k.lidnr);
        kt.setTextMatrix(1, klokkolom::Sleutel, klokSleutel(k.lidnr, nr));
        kt.setTextMatrix(1, klokkolom::Kloknr, QString::number(nr));
        kt.setTextMatrix(1, klokkolom::Dag1, QString::number(values::weekdayFromFriday(k.zetslag.date())));
        kt.setTextMatrix(1, klokkolom::Tijd1, uurtekst(k.zetslag));
        kt.setTextMatrix(1, klokkolom::Zetslag, kloktijdtekst(k.zetslag));
        kt.setTextMatrix(1, klokkolom::Dag2, QString::number(values::weekdayFromFriday(k.mklok.date())));
        kt.setTextMatrix(1, klokkolom::Tijd2, uurtekst(k.mklok));
        kt.setTextMatrix(1, klokkolom::Mklok, kloktijdtekst(k.mklok));
        kt.setTextMatrix(1, klokkolom::Verloop, QString::number(k.mklok.secsTo(k.lklok)));
        kt.setTextMatrix(1, klokkolom::Lklok, kloktijdtekst(k.lklok));
        kt.setTextMatrix(1, klokkolom::Systeem, QString(7, QLatin1Char(' ')));
        kt.setTextMatrix(1, klokkolom::Type, QStringLiteral("2"));
        kt.setTextMatrix(1, klokkolom::Invoer, QStringLiteral("2"));
        bool ok = true;
        for (int c = klokkolom::Ver; c < klokkolom::Kolommen && ok; ++c) {
            if (c == klokkolom::Zetslag)
                ok = klok.setField(c, k.zetslag);
            else if (c == klokkolom::Mklok)
                ok = klok.setField(c, k.mklok);
            else if (c == klokkolom::Lklok)
                ok = klok.setField(c, k.lklok);
            else
                ok = klok.setField(c, kt.textMatrix(1, c));
        }
        return ok && klok.setField(QStringLiteral("Kloknr"), nr);
    });
    if (p.ok)
        kt.setTextMatrix(1, klokkolom::Pkey, klok.text(QStringLiteral("Pkey")));
    return p;
}

} // namespace qor::clocks
