#pragma once
// The labels window `labels` of race task 6: address labels of the current
// organisation's participants (2 x 8 or 3 x 8, club or postcode order, with
// or without the KIX bar code) and the list file beside them; and the
// mailing of a result or race file to every participant. The mail window
// offers the same mailings through deelnemersmailing().

#include "core/email.h"
#include "core/windows/qorwindow.h"

class QCheckBox;
class QProgressBar;
class QRadioButton;

namespace qor {

class Labels : public QorDialog {
    Q_OBJECT
public:
    explicit Labels(QWidget *parent = nullptr);

    // Prints the labels and writes the list file; false when nothing got
    // printed (no pool store, print cancelled or failed).
    [[nodiscard]] bool printetiketten();

protected:
    void done(int r) override;

private:
    // The radio buttons, numbered as their "Option<n>" names: labels per
    // sheet and print order.
    enum Optie { OptieTweeKolommen = 1, OptieDrieKolommen = 2, OptieOpVereniging = 3, OptieOpPostcode = 4, Opties };
    QRadioButton *m_option[Opties] = {};
    QCheckBox *m_kix = nullptr;
    QProgressBar *m_voortgang = nullptr;
    QString m_bijlage;
};

// The participant mailings, as the labels window and the mail window offer them.
enum class Deelnemersmailing {
    UdpKiezen,      // a race file chosen now ("UDP-mail.log")
    UdpBijlage,     // the race file in `bijlage`, no choice ("UDP-mail.log")
    UitslagKiezen,  // a result file chosen now and kept in `bijlage` ("Uitslag-mail.log")
};
// Runs one mailing for the current organisation of the race: one message to
// each participant with an address, the log written anew, and at the end the
// question whether to see the log. `voortgang` may be null.
void deelnemersmailing(QWidget *parent, Deelnemersmailing soort, QString &bijlage, QProgressBar *voortgang);

// One participant message (deelnemers::deelnemerbericht), then a second's
// pause so that the mail server takes the next.
MailUitkomst sendmail(const QString &mailnaar, const QString &bijlage, const QString &maak);

// Registers the window as the window of race task 6.
void registreerLabels();

} // namespace qor
