#pragma once
// Questions and messages the member, club and loft-ring windows share.

#include <QString>

class QWidget;

namespace qor::members {

// "NPO-lidnummer is gewijzigd. Hokringentabel bijwerken?" (Yes/No).
bool vraagHokringen();
// The length rule of the member number.
void meldLengteFout();
// A member number another member already has is refused.
void meldNummerBezet(const QString &nummer);
// A loft coordinate (column or row `kolom`: 9 north, 10 east) that is not one.
void meldGeenCoordinaat(int kolom, const QString &tekst, const QString &titel);
// A number cell (`veld` its heading) typed with something that is no number.
void meldGeenNummer(const QString &veld, const QString &tekst, const QString &titel);

// The archive a store's backup goes into and the mask of the store's files,
// below the program folder ("\backup\leden.zip", "\lid.i*").
struct Backup {
    QString archief;
    QString masker;
};
Backup ledenBackup();
Backup verenigingenBackup();
Backup hokringenBackup();

// Offers the backup of a store before it is changed in bulk ("Ja" opens the
// backup window on it). Without a backup window nothing is asked.
void backupAanbieden(QWidget *ouder, const Backup &backup);

// Before a bulk delete or rewrite of a store: `vraag` names how many records
// it touches, and its default is the answer that changes nothing (OK/Annuleren
// or Ja/Nee as `okAnnuleren` says). On the answer that goes on the backup is
// offered first. True when the change is to be made.
bool bulkBevestigen(QWidget *ouder, const QString &vraag, const QString &titel, const Backup &backup,
                    bool okAnnuleren = false);

} // namespace qor::members
