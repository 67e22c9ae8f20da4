#pragma once
// Real upload servers for the upload tests, on 127.0.0.1 only: an FTP server
// (pyftpdlib, tests/scripts/ftpserver.py) with explicit TLS or plain, and an
// OpenSSH server for SFTP with a configuration, host key and client key of
// its own in a temporary folder and a high port. The SFTP login uses a key
// pair the test makes (a password login would need a system account).

#include "platform/ftp.h"

#include <QProcess>
#include <QTcpServer>
#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace qortest {

class SmtpCertificaat;

class FtpServer {
public:
    static inline const QString kUser = QStringLiteral("uploader");
    static inline const QString kPassword = QStringLiteral("geheim-Ftp9");

    ~FtpServer();
    // False when pyftpdlib (python3-pyftpdlib, python3-openssl) is missing.
    static bool beschikbaar();
    // With `ca` the server requires explicit TLS with its certificate; without
    // it the server speaks plain FTP. nullptr with `waarom` set when it did
    // not start.
    static std::unique_ptr<FtpServer> start(const SmtpCertificaat *ca, QString *waarom);

    int poort = 0;
    QString map() const { return m_dir.path(); }   // the login folder
    // The test account on this server over `protocol`.
    qor::upload::Server account(qor::upload::Protocol protocol, const QString &caFile = QString()) const;

private:
    QTemporaryDir m_dir;
    std::unique_ptr<QProcess> m_process;
};

class SftpServer {
public:
    ~SftpServer();
    static QString programma();   // sshd; empty when it is not installed
    static std::unique_ptr<SftpServer> start(QString *waarom);

    int poort = 0;
    QString gebruiker;       // the user the test logs in as (the one running it)
    QString vingerafdruk;    // "SHA256:..." of the host key
    QString knownHosts;      // a known_hosts file listing the host key
    QString andereVingerafdruk;   // of a key the server does not have
    QString andereKnownHosts;     // a known_hosts file with that other key
    QString sleutelbestand;  // the client's private key
    QString map() const { return m_uploads; }      // an empty folder to upload to

    // The test account on this server, the host key pinned.
    qor::upload::Server account() const;

private:
    QTemporaryDir m_dir;
    QString m_uploads;
    std::unique_ptr<QProcess> m_process;
};

// A port on 127.0.0.1 that accepts connections and never says a word.
class StilleServer {
public:
    StilleServer();
    int poort = 0;

private:
    QTcpServer m_server;
};

} // namespace qortest

// Skips without the servers, except under CI, where the upload tests must run.
#define QOR_VEREIST_UPLOADSERVERS()                                                                                   \
    do {                                                                                                              \
        if (!qortest::FtpServer::beschikbaar() || qortest::SftpServer::programma().isEmpty()) {                      \
            if (qgetenv("CI") == "true")                                                                              \
                QFAIL("the upload servers are missing on CI (tools/install-deps installs python3-pyftpdlib, "        \
                      "python3-openssl, openssh-server)");                                                            \
            QSKIP("apt-get install python3-pyftpdlib python3-openssl openssh-server");                               \
        }                                                                                                             \
    } while (false)
