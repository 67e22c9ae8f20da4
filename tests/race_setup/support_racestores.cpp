#include "support_racestores.h"

#include "core/shared.h"

#include <QStringList>

namespace qortest {

namespace {

bool maak(qor::RecordStore &store, const QString &pad, const QString &layout,
          const QStringList &namen)
{
    store.close();
    store.setLayout(layout);
    store.setFileName(pad);
    if (!store.create() || !store.open())
        return false;
    for (int i = 0; i < namen.size(); ++i)
        store.setFieldName(i, namen.at(i));
    return true;
}

} // namespace

bool maakLidStore(const QString &map)
{
    return maak(qor::shared().lid, map + QStringLiteral("/lid"),
                QStringLiteral("X$*8$*20$*30$*8$*22$*16$*8$*8$*10$*10%%$*4%%%%%%%$*2X$*6XDX$*4$*48"
                               "$*20$*10$*30$*10$*1$*20$*20$*8$*3$*12$*18$*32"),
                {"Pkey", "NPO-lidnr", "Naam", "Adres", "Postcode", "Woonplaats", "Telefoon",
                 "Rayon", "Ladies-L", "GPS-Noord", "GPS-Oost", "Incasso", "Fond", "Kombinatie",
                 "Vo", "Pe", "Se", "HB", "Ri", "Je", "Selectie", "Zone", "Naam/plaats",
                 "Geb-datum", "NPO-vernr", "E-mail", "Voornaam", "Tussenv", "Achternaam",
                 "Aanhef", "M/V", "Land", "Naam op uitslag", "Huisnr", "Afd", "EC-systeem",
                 "Serienummer", "Reserve."});
}

void voegLidToe(const QString &lidnr, const QString &noord, const QString &oost,
                const QString &naam)
{
    qor::RecordStore &lid = qor::shared().lid;
    lid.addNew();
    lid.setField(QStringLiteral("NPO-lidnr"), lidnr);
    lid.setField(QStringLiteral("GPS-Noord"), noord);
    lid.setField(QStringLiteral("GPS-Oost"), oost);
    lid.setField(QStringLiteral("Naam"), naam);
    lid.update();
}

bool maakDuifStore(const QString &map)
{
    qor::RecordStore &duif = qor::shared().duif;
    const bool ok = maak(duif, map + QStringLiteral("/test_duiven"),
        QStringLiteral("X$*4X$*8%X%X%%%X$*10%$*6$*6%$*6DX##X$*8X$*12$*3$*2$*2%%X$*32$*4%X%$*1##"
                       "$*8D$*12$*4$*4$*2$*8$*8$*6$*20"),
        {"Pkey", "Ver", "Lid", "Get(1)", "1e-band", "2e-band", "Kloknr-1", "Jaar", "Alu-ring",
         "Dag", "Const-tijd", "Vl-merk", "Kloknr-2", "Kontr-tijd", "Zuiv-tijd", "Snelheid",
         "Afstand", "Chipring", "Ringkey", "Afd", "Zone", "Sexe", "Reserve", "vak", "Lidget",
         "Land", "Get(LL)", "Mandnr", "NFact", "tijd800", "Rvitess", "Dummy", "Ingekorfd",
         "Kontrole", "CRC", "Gewijzigd", "Ornik", "ESA", "EFA", "SW-Versie", "Ladies-L naam"});
    if (!ok)
        return false;
    duif.addNew();
    duif.setField(QStringLiteral("Lid"), QStringLiteral("12340001"));
    return duif.update();
}

} // namespace qortest
