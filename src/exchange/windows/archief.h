#pragma once
// The backup and restore window `archief`: lists a zip archive of data files
// (every generation with its backup moment), adds the files of a mask to it,
// restores all or the selected entries, and after a restore restarts the
// program when it closes, so that every part reads the restored files
// afresh; without one it returns to the window that opened it. The archive
// work itself is exchange/backuparchive.h.

#include "core/windows/qorwindow.h"

class QLineEdit;
class QProgressBar;
class QTreeWidget;

namespace qor {

class Archief : public QorDialog {
    Q_OBJECT
public:
    explicit Archief(QWidget *parent = nullptr);

    QLineEdit *Text1() const { return m_text1; }   // the archive
    QLineEdit *Text2() const { return m_text2; }   // the file mask
    QTreeWidget *lv() const { return m_lv; }

    // "&Refresh": lists the archive in Text1 (nothing when it is empty; the
    // list stays as it was when the archive cannot be read).
    void Command2_Click();
    // "Bladeren..." next to Text1: choose an archive and list it.
    void kiesArchief();

    void done(int r) override;

private:
    void kiesMasker();        // Command4
    void maakBackup();        // Command5
    void terugzetten(bool alleen_geselecteerd);   // Command3 / Command7
    void voortgang(int procent);

    QLineEdit *m_text1 = nullptr;
    QLineEdit *m_text2 = nullptr;
    QTreeWidget *m_lv = nullptr;
    QProgressBar *m_voortgang = nullptr;
    bool m_teruggezet = false;   // files were restored: closing restarts
};

// Opens the window modally with an archive and a mask, listed first (the
// backup step of the member, club and loft-ring windows and the menu).
void openArchief(QWidget *parent, const QString &zip, const QString &masker);
// Menu "Mijn QOR backup-bestanden": the archive is chosen first, the mask left empty.
void openMijnArchieven(QWidget *parent);
// Backs up a list of files of the program folder into `zip` (the files the
// new season deletes) and says how it went; true when it was made.
bool bestandenBackup(QWidget *parent, const QString &zip, const QStringList &bestanden);

} // namespace qor
