#pragma once
// Putting one local file on an FTP or SFTP server (libcurl), the upload side
// beside the mail sending and reading.
//
// FTP goes with explicit TLS (AUTH TLS, control and data protected) and a
// verified certificate unless the caller asks for plain FTP, which only a
// user's own choice in the settings may do. SFTP always checks the server's
// host key, against a pinned SHA256 fingerprint or a known_hosts file; a
// server whose key is unknown or changed is refused, and without either the
// transfer is refused before connecting. Every transfer has a connect time-out
// and an overall time-out, so a server that stops answering ends the transfer
// with an error instead of hanging the program. The password is handed to
// libcurl apart from the address and never appears in an error text.

#include <QString>

#include <functional>

namespace qor::upload {

enum class Protocol {
    Ftps,   // FTP with explicit TLS (the default)
    Ftp,    // plain FTP, only where the user chose it
    Sftp,
};

struct Server {
    Protocol protocol = Protocol::Ftps;
    QString host;
    int port = 0;                   // 0: 21 for FTP, 22 for SFTP
    QString user;
    QString password;
    // FTPS: extra CA certificates to trust (a PEM file), besides the system's.
    // Empty: the environment variable QOR_FTP_CAFILE when set (tests), else the
    // program's extra CA file (curlsupport.h).
    QString caFile;
    // SFTP: the server's host key as its SHA256 fingerprint, base64, with or
    // without the "SHA256:" that ssh-keygen shows; wins over knownHosts.
    QString hostKeySha256;
    // SFTP: an OpenSSH known_hosts file that must list the server's key.
    QString knownHosts;
    // SFTP: a private key file to log in with (besides the password); its
    // passphrase, when it has one, is the password.
    QString privateKeyFile;
    int connectTimeoutSeconds = 30;
    // The longest the whole transfer may take, connecting included.
    int transferTimeoutSeconds = 60;
};

// How far a transfer got, reported while it runs.
enum class Stage {
    Connecting,
    Connected,   // logged in, host key or certificate checked
    Sending,
    Finished,    // ended, with or without an error
};

struct Outcome {
    bool ok = false;
    int error = 0;       // 0, or libcurl's error number
    QString text;        // what went wrong, for the user (never the password)
};

// Puts `localFile` on the server as `remotePath`, replacing a file of that
// name. A path that starts with "/" is taken from the server's root, any
// other from the login folder. `progress`, when given, hears the stages; it
// is called on the thread that runs the transfer.
[[nodiscard]] Outcome put(const Server &server, const QString &localFile, const QString &remotePath,
                          const std::function<void(Stage)> &progress = {});

} // namespace qor::upload
