#pragma once
// The two new-season windows. `seizoen` ("Nieuw seizoen") lists the previous
// season's files, offers a backup of all of them and deletes them after a
// confirmation that names how many; it also clears the loft rings' basketing marks and the
// prize-money ledger on request. `Seizoen_kamp` renumbers one organisation's
// championships from 1 and, on request, deletes its automatic schema so that
// it is made anew. Neither restarts the program.

#include "core/windows/qorwindow.h"

#include <functional>

class QListWidget;

namespace qor {

class Seizoen : public QorDialog {
    Q_OBJECT
public:
    explicit Seizoen(QWidget *parent = nullptr);

    QListWidget *lijst() const { return m_lijst; }
    // "Opruimen starten".
    void opruimen();
    // "Backup maken": every file the clean-up deletes into one archive; true
    // when it was made.
    bool backup();

private:
    void vullen();

    QListWidget *m_lijst;
    bool m_backupGemaakt = false;
};

class SeizoenKamp : public QorDialog {
    Q_OBJECT
public:
    // `org`: the organisation's code, the first three characters of its name.
    explicit SeizoenKamp(const QString &org, QWidget *parent = nullptr);
    // "Opruimen starten".
    void opruimen();

private:
    QString m_org;
};

// Menu command "Nieuw seizoen (oude wedvlucht bestanden wissen)".
void nieuwseizoen(QWidget *parent);
// The task window of the new championship season for organisation `org`.
void nieuwkampioenschapsseizoenvenster(const QString &org, QWidget *parent);

} // namespace qor
