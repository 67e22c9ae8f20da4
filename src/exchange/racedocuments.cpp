/*
 * Names, gathers and zips the documents of one race for mailing. bescheiden works out the folder,
 * the name prefix, the archive path and the mail texts without writing anything; inpakken takes
 * that result, checks the names, collects the files through statements and has the archive made.
 * Failures come back as text in fout.
 */
#include "exchange/racedocuments.h"

#include "exchange/backuparchive.h"
#include "platform/paths.h"

#include <QDir>
#include <QFileInfo>

namespace qor::wedvluchtbescheiden {

Bescheiden bescheiden(Soort soort, const QString &programmapad, const QString &code, const QString &centrum,
                      const QString &wedvluchtnaam)
{
    const bool inkorven = soort == Soort::Inkorven;
    const QString letter = inkorven ? QStringLiteral("D") : QStringLiteral("W");
    const QString soortnaam = inkorven ? QStringLiteral("inkorven") : QStringLiteral("lichten");
    Bescheiden b;
    b.map = paths::existingNoCase(paths::join(programmapad, soortnaam));
    b.voorvoegsel = letter + code;
    // Inkorven with centre "0512" and code "A1" gives the prefix "DA1" and the archive
    // "D-0512-A1-inkorven.ZIP", placed among the statements themselves.
    b.archief = paths::join(b.map, letter + QLatin1Char('-') + centrum + QLatin1Char('-') + code + QLatin1Char('-')
                                       + soortnaam + QStringLiteral(".ZIP"));
    const QString wat = inkorven ? QStringLiteral("Wedvluchtdocumenten (Inkorfstaten) na inkorven van de duiven:")
                                 : QStringLiteral("Wedvluchtdocumenten (Lichtstaten) na lichten van de klokken:");
    b.tekst = centrum + QStringLiteral(" - ") + wat + QStringLiteral("\r\n\r\nWedvlucht vanaf: ") + wedvluchtnaam
              + QStringLiteral("\r\n");
    b.onderwerp = centrum + QStringLiteral(" - ")
                  + (inkorven ? QStringLiteral("Wedvluchtdocumenten inkorfstaten: ")
                              : QStringLiteral("Wedvluchtdocumenten lichtstaten: "))
                  + wedvluchtnaam;
    return b;
}

QStringList statements(const Bescheiden &b)
{
    QStringList lijst;
    const QDir map(b.map);
    const QString archief = QFileInfo(b.archief).fileName();
    // With an empty code the prefix is just "D" or "W", which the archive's own name also begins
    // with; leaving it out by name keeps an earlier archive from being packed into the new one. A
    // folder that does not exist gives an empty list.
    for (const QFileInfo &fi : map.entryInfoList(QDir::Files, QDir::Name))
        if (fi.fileName().startsWith(b.voorvoegsel, Qt::CaseInsensitive)
            && fi.fileName().compare(archief, Qt::CaseInsensitive) != 0)
            lijst << fi.absoluteFilePath();
    return lijst;
}

Inpakken inpakken(const Bescheiden &b)
{
    Inpakken p;
    const QString naam = QFileInfo(b.archief).fileName();
    // Tested before the folder is read or the archive written, because both names are built from
    // the caller's code and centre.
    if (!paths::isSafeFileNamePart(b.voorvoegsel) || !paths::isSafeFileNamePart(naam)) {
        p.fout = QStringLiteral("De vluchtcode of het NPO-nummer kan geen deel van een bestandsnaam zijn: ") + naam;
        return p;
    }
    const QStringList bestanden = statements(b);
    if (bestanden.isEmpty()) {
        p.fout = QStringLiteral("Er zijn geen wedvluchtdocumenten ") + b.voorvoegsel + QStringLiteral("* gevonden in ")
                 + QDir::toNativeSeparators(b.map);
        return p;
    }
    const archief::Resultaat r = archief::zipBestanden(bestanden, b.archief);
    // Copied on failure too, so gelukt has to be looked at before the count is used.
    p.gelukt = r.gelukt;
    p.bestanden = r.bestanden;
    p.fout = r.fout;
    return p;
}

} // namespace qor::wedvluchtbescheiden
