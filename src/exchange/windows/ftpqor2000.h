#pragma once
// The mail and FTP settings window `FTPqor2000`: the upload target with its
// plain-FTP choice and SFTP host key (locked until the access code is typed),
// the report mailbox, the sender address, the extra CA file every encrypted
// connection trusts, the key of the pigeon data upload (kept in the keyring),
// the provider table the mail account is chosen from, and a test mail.
// Mail always goes with TLS and a login: the window says so beside the
// provider table, whose "SSL" and "Authorisatie" ticks change nothing.
// "Instellingen opslaan" writes and restarts the program; "Klaar / OK"
// restarts without writing; the close box writes without a restart.

#include "core/windows/qorwindow.h"
#include "exchange/ftpinstellingen.h"
#include "platform/grid.h"

class QCheckBox;
class QLabel;
class QLineEdit;

namespace qor {

class GridView;

class FTPqor2000 : public QorDialog {
    Q_OBJECT
public:
    // `geheimen`: where the passwords live (the desktop keyring unless a test
    // hands in another).
    explicit FTPqor2000(QWidget *parent = nullptr, ftp::Geheimen geheimen = {});
    Grid &providers() { return m_providers; }

public slots:
    void reject() override;   // the close box: written, no restart

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void toegangscodeGetypt(const QString &tekst);
    void postbusUitleggen();
    void toonFtp(const ftp::Instellingen &s);
    void providerBewerkt(int rij, int kolom);
    void rijInvoegen();
    void rijVerwijderen();
    [[nodiscard]] bool schrijven();
    bool gewijzigd() const;   // something typed or chosen since the window opened
    void opslaan();        // Command3
    void klaar();          // Command4
    void testmail();       // Command5

    ftp::Geheimen m_geheimen;
    ftp::Instellingen m_s;
    bool m_mailGewijzigd = false;
    bool m_ftpGewijzigd = false;
    bool m_gesloten = false;
    Grid m_providers;
    GridView *m_grid = nullptr;
    QLineEdit *m_code = nullptr;
    // The web-site fields, "Text2" .. "Text6" in this order.
    enum FtpVeld { FtpUrl, FtpInlognaam, FtpPaswoord, FtpPoort, FtpMap };
    QList<QLineEdit *> m_ftpVelden;
    QCheckBox *m_uploaden = nullptr;
    QCheckBox *m_onbeveiligd = nullptr;
    QLineEdit *m_vingerafdruk = nullptr, *m_sleutelbestand = nullptr;
    QLineEdit *m_pop3 = nullptr, *m_pop3poort = nullptr, *m_afzender = nullptr;
    QCheckBox *m_mailsLezen = nullptr;
    QLabel *m_postbusUitleg = nullptr;   // why the mailbox is not read, or its port
    QLineEdit *m_account = nullptr, *m_mailpaswoord = nullptr, *m_server = nullptr, *m_poort = nullptr;
    QLineEdit *m_caBestand = nullptr;   // the extra CA file of every TLS connection
    QLineEdit *m_zezaridov = nullptr;   // the key of the pigeon data upload (keyring)
    bool m_zezaridovGewijzigd = false;
};

// Registers the menu command "E-mail en FTP instellingen invoeren/wijzigen".
void registreerFtpInstellingen();

} // namespace qor
