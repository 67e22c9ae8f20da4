#pragma once
// A real SMTP server on 127.0.0.1 for the mail tests (tests/scripts/smtpserver.py),
// with a throw-away certificate that the program trusts as its CA while the
// server runs.

#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace qortest {

// A certificate and key for 127.0.0.1 and localhost, trusted by the mail
// sending (QOR_SMTP_CAFILE) for the object's lifetime.
class SmtpCertificaat {
public:
    SmtpCertificaat();
    ~SmtpCertificaat();
    bool ok() const { return m_ok; }
    QString cert() const { return m_cert; }
    QString key() const { return m_key; }
    QString map() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    QString m_cert, m_key;
    bool m_ok = false;
};

class SmtpServer {
public:
    static inline const QString kUser = QStringLiteral("tester");
    static inline const QString kPassword = QStringLiteral("geheim-Wachtwoord");

    ~SmtpServer();
    // Starts a server in `mode` ("starttls", "implicit", "plain") that logs
    // in kUser with kPassword and refuses the recipients in `weigeren`;
    // nullptr when it did not start (python3-aiosmtpd missing).
    static std::unique_ptr<SmtpServer> start(const SmtpCertificaat &ca, const QString &mode = QStringLiteral("starttls"),
                                             const QStringList &weigeren = {});

    int port = 0;
    QString maildir;
    // The messages received so far, as the server read them (envelope,
    // headers, subject, body, attachments with base64 data).
    QList<QJsonObject> received() const;

private:
    std::unique_ptr<QProcess> m_process;
};

// The envelope recipients of a received message.
QStringList ontvangers(const QJsonObject &bericht);

} // namespace qortest
