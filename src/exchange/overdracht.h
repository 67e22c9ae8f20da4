#pragma once
// The transfer procedure: a list or the running classification put on the
// club's web server, by FTP when [FTP] "Poort" is 21 and by SFTP when it is
// 22; any other port sends nothing. FTP goes with TLS unless plain FTP was
// chosen in the settings; SFTP checks the server's host key against the
// fingerprint of the settings, or else the user's known_hosts file.
//
// The transfer runs on a worker thread while the calling thread keeps
// handling its events (repaints, timers; no user input), so the window
// stays drawn; it never waits longer than its time-outs. Progress comes as
// the window caption texts the station windows have always shown: for SFTP
// "STATECHANGE to ... (from ...)", "Verbonden met provider", and at the end
// "Klaar met bewerking!" or the error number.

#include "exchange/ftpinstellingen.h"

#include <QString>

#include <functional>

namespace qor::overdracht {

enum class Soort { Geen, Ftp, Sftp };

// 21 is FTP, 22 SFTP, anything else (a port that is no number too) nothing.
Soort soortVoorPoort(const QString &poort);

// The server of the settings' `url`: "host", or "host:port" for a server on
// a port of its own (an SFTP server on 2222). `poort` is 0 without one.
void serverEnPoort(const QString &url, QString *host, int *poort);

// The remote path of `naam` in the folder `map` of the settings: `map` + "/"
// + `naam`; an empty folder is the login folder.
QString remotePad(const QString &map, const QString &naam);

// Where the FTP password is kept (the desktop keyring in the program): the
// exchange layer's hook `ftpwachtwoordbron`.
using Ftpwachtwoordbron = std::function<QString()>;
// The [FTP] settings of the upload, read afresh, with the FTP password from
// the installed source.
ftp::Instellingen leesOverdrachtinstellingen();

struct Opties {
    // The port connected to; 0: the one of the server setting ("host:port"),
    // else 21 for FTP and 22 for SFTP. The settings' port still chooses FTP
    // or SFTP.
    int poort = 0;
    int verbindSeconden = 20;
    int totaalSeconden = 60;   // the whole transfer, connecting included
};

struct Uitkomst {
    Soort soort = Soort::Geen;   // Geen: nothing was sent
    bool gelukt = false;
    int fout = 0;                // the error number, 0 without an error
    QString tekst;               // the error text (never the password)
};

// A caption text for the window that runs the transfer.
using Statusmelder = std::function<void(const QString &tekst)>;

// Puts `lokaal` on the server of the settings as `remote` (see remotePad).
[[nodiscard]] Uitkomst overdragen(const ftp::Instellingen &s, const QString &lokaal, const QString &remote,
                                  const Statusmelder &melder = {}, const Opties &opties = {});

// The report lists: as overdragen, only when "Meldlijst uploaden" is ticked.
[[nodiscard]] Uitkomst meldlijstOverdragen(const ftp::Instellingen &s, const QString &lokaal, const QString &remote,
                                           const Statusmelder &melder = {}, const Opties &opties = {});

} // namespace qor::overdracht
