#pragma once
// Entry points of the loft-ring windows for the main window's menu, and the
// hooks through which the register reaches windows of later layers.

#include <QString>

#include <functional>

class QWidget;

namespace qor {

// Menu "Basisbestanden" > "Hokringenbestand" (mnuBasishokring): opens the
// master stores and shows the loft-ring register modally. Returns true when
// the program has been restarted already ("Klaar / stoppen" of the file
// exchange restarts at once); otherwise the caller shows the restart notice
// and restarts (herstartmelding), after every use, changed or not.
bool openHokringen(QWidget *parent);

// "Im/Exporteren/Opschonen" opens the loft-ring file exchange through this
// hook (it lives in the exchange layer). The hook returns true when the user
// chose "Klaar / stoppen", which restarts the program at once.
using HokringenKopieerenOpener = std::function<bool(QWidget *parent)>;
void setHokringenKopieerenOpener(HokringenKopieerenOpener opener);

// The backup window offered when the register closes after an edit: archive
// file and file mask of what goes into it.
using BackupOpener = std::function<void(QWidget *parent, const QString &archief, const QString &masker)>;
void setHokringBackupOpener(BackupOpener opener);

} // namespace qor
