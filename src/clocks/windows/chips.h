#pragma once
// The chip-ring window `chips` ("Beschrijven van de chipringen met land en
// NPO-nummer."): reads and writes the country and NPO number of a Tipes chip
// ring on the basketing antenna. Its "Klaar / OK" restarts the program.

#include "core/windows/qorwindow.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace qor {
class RecordStore;
}

namespace qor::clocks {

// Opens the master stores, shows the window modally and closes them again.
void openChips(QWidget *parent);

class Chips : public QorDialog {
    Q_OBJECT
public:
    // `lid`: the member store the owner of a ring is looked up in.
    Chips(RecordStore &lid, QWidget *parent = nullptr);
    bool herstart() const { return m_herstart; }

protected:
    // Escape or the close box during a dialogue cancels the dialogue first.
    void reject() override;

private:
    void lezen();       // Command2
    void schrijven();   // Command1
    void bezig(bool aan);
    template <typename F>
    void dialoog(const QString &mislukt, F &&stappen);

    RecordStore &m_lid;
    QLineEdit *m_poort = nullptr;
    QLineEdit *m_nummer = nullptr;
    QPushButton *m_schrijf = nullptr;
    QPushButton *m_lees = nullptr;
    QPushButton *m_klaar = nullptr;
    QPushButton *m_annuleren = nullptr;
    QLabel *m_status = nullptr;
    bool m_afbreken = false;
    bool m_bezig = false;
    bool m_herstart = false;
};

} // namespace qor::clocks
