#pragma once
// A real mailbox server for the mail-reading tests: Dovecot with POP3S and
// IMAPS on 127.0.0.1, a configuration of its own in a temporary folder and
// a certificate the test makes (trusted by passing its file as the CA). The
// test puts messages straight into the mailbox folder and counts what is
// left there.

#include "platform/mailbox.h"

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace qortest {

class SmtpCertificaat;

class Postbusserver {
public:
    static inline const QString kUser = QStringLiteral("stationpost");
    static inline const QString kPassword = QStringLiteral("geheim-Postbus7");

    ~Postbusserver();
    // The Dovecot program, empty when it is not installed.
    static QString programma();
    // Starts the server; nullptr with `waarom` set when it did not start.
    static std::unique_ptr<Postbusserver> start(const SmtpCertificaat &ca, QString *waarom);

    int pop3Poort = 0;
    int imapPoort = 0;

    // The test account on this server over `protocol`, trusting `caFile`.
    qor::mailbox::Server account(qor::mailbox::Protocol protocol, const QString &caFile) const;

    // Delivers one message into the mailbox.
    bool bezorg(const QByteArray &bericht);
    // The messages in the mailbox now.
    int aantal() const;
    // Empties the mailbox.
    void leegmaken();

private:
    bool eigenaarZetten() const;

    QTemporaryDir m_dir;
    QString m_maildir;
    std::unique_ptr<QProcess> m_process;
    int m_uid = -1, m_gid = -1;   // the owner of the mail files when run as root
};

// A message with `van` as sender, `onderwerp` and `tekst`, and the given
// attachments (name, content) as base64 parts.
QByteArray maakBericht(const QString &van, const QString &onderwerp, const QString &tekst,
                       const QList<QPair<QString, QByteArray>> &bijlagen);

} // namespace qortest

// Skips the test with the reason when Dovecot is not installed, except under
// CI, where the mailbox tests must run.
#define QOR_VEREIST_DOVECOT()                                                                                  \
    do {                                                                                                       \
        if (qortest::Postbusserver::programma().isEmpty()) {                                                   \
            if (qgetenv("CI") == "true")                                                                       \
                QFAIL("Dovecot is missing on CI (tools/install-deps installs dovecot-core, -pop3d, -imapd)");   \
            QSKIP("Dovecot is not installed: apt-get install dovecot-core dovecot-pop3d dovecot-imapd");       \
        }                                                                                                      \
    } while (false)
