#pragma once
// The member file exchange `ledenbestand_kopieeren`: reads the federation's
// member file into the member and club stores, writes the member store as such
// a file, or as a text file with the ticked fields.

#include "members/udpnaw.h"
#include "platform/grid.h"

#include "core/windows/qorwindow.h"

class QCheckBox;
class QGroupBox;
class QProgressBar;
class QRadioButton;

namespace qor {
class GridView;
}

namespace qor::members {

class LedenbestandKopieeren : public QorDialog {
    Q_OBJECT
public:
    explicit LedenbestandKopieeren(QWidget *parent = nullptr);

    Grid &updatevelden() { return m_velden; }
    Vinken vinken() const;
    // "Start  importeren / exporteren".
    void start();
    // `importeren`: reads, checks and then stores the file. False when the
    // file was refused (nothing stored).
    // `club` is the club filter ("9999" for all clubs).
    bool importeren(const QString &naamflop, const QString &club = QStringLiteral("9999"));
    void exporteren();
    void textbestand();

    // An operation ran (the member window closes too).
    bool uitgevoerd() const { return m_uitgevoerd; }
    // The stores were changed.
    bool storeGewijzigd() const { return m_storeGewijzigd; }

    void done(int r) override;

private:
    QString veldenPad() const;
    // The names of the ticked rows that select a field.
    QStringList overgenomenVelden() const;
    void regioGekozen(int index);

    Grid m_velden;
    GridView *m_view = nullptr;
    QRadioButton *m_website = nullptr;
    QRadioButton *m_udpImport = nullptr;
    QRadioButton *m_udpExport = nullptr;
    QRadioButton *m_txt = nullptr;
    QCheckBox *m_wissen = nullptr;
    QCheckBox *m_vreemd = nullptr;
    QGroupBox *m_regios = nullptr;
    QProgressBar *m_voortgang = nullptr;
    QString m_regiobestand;       // "WNAW" + region + ".UDP"
    bool m_uitgevoerd = false;
    bool m_storeGewijzigd = false;
    bool m_gesloten = false;
};

// The federation's member-download page of a region, built from the address
// in the settings (empty when no http(s) address is set).
QString ledenDownloadAdres(const QString &host, int afdelingId);

} // namespace qor::members
