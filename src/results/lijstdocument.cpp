/*
 * Shared helpers for the lists: fixed-width columns, amounts, member names, and the step from
 * pages of lines to bytes in a file.
 */
#include "results/lijstdocument.h"

#include "core/kix.h"
#include "core/shared.h"
#include "platform/codec.h"
#include "platform/values.h"

#include <QIODevice>

namespace qor::lijsten {

QString rechts(const QString &tekst, int n)
{
    return values::padLeftWhole(tekst, n);
}

QString links(const QString &tekst, int n)
{
    return values::padRightWhole(tekst, n);
}

QString getal(double waarde, const QString &patroon, int n)
{
    return rechts(values::Format(waarde, patroon), n);
}

QString euro(qint64 centen, const QString &patroon, int n)
{
    return getal(double(centen) / 100.0, patroon, n);
}

QByteArray tekstvorm(const Document &document)
{
    QByteArray uit;
    for (int p = 0; p < document.size(); ++p) {
        // The separator goes before each page but the first, so a document does not end in a form
        // feed and an empty one gives no bytes.
        if (p > 0)
            uit += "\f\r\n";
        for (const QString &regel : document.at(p))
            uit += codec::toCp1252(regel) + "\r\n";
    }
    return uit;
}

bool schrijven(QIODevice &bestand, const Document &document)
{
    const QByteArray tekst = tekstvorm(document);
    // A partial write counts as a failure too.
    return bestand.write(tekst) == tekst.size();
}

QString lidnaam(const QString &lidnr, bool *gevonden)
{
    RecordStore &lid = shared().lid;
    bool ok = false;
    QString naam;
    if (lid.isOpen()) {
        lid.setIndex(QStringLiteral("NPO-lidnr"));
        // seek() gives 0 on a hit. The store then stays on that member, and the basket list reads
        // a further field from it.
        ok = lid.seek(lidnr.trimmed()) == 0;
        if (ok)
            naam = naamopuitslag(lid).trimmed();
    }
    if (gevonden)
        *gevonden = ok;
    return naam;
}

} // namespace qor::lijsten
