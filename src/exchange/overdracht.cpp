/*
 * Sends one local file to the web server of the FTP settings and returns how it went. overdragen
 * picks the protocol from the port setting, fills an upload::Server, obtains a missing password
 * and runs upload::put on a worker thread while a local event loop serves the calling thread.
 * Captions come back as queued calls, and the outcome is read after the worker has ended. Both
 * threads use locals of overdragen, so it must not return while the worker runs.
 */
#include "exchange/overdracht.h"

#include "core/mailinstellingen.h"
#include "exchange/koppelingen.h"
#include "platform/ftp.h"
#include "platform/values.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QRegularExpression>
#include <QThread>

namespace qor::overdracht {

namespace {

const Ftpwachtwoordbron &bron()
{
    return exchange::koppelingen().ftpwachtwoordbron;
}

// The SFTP states as the caption names them.
QString staattekst(upload::Stage s)
{
    switch (s) {
    case upload::Stage::Connecting:
        return QStringLiteral("Verbinden");
    case upload::Stage::Connected:
        return QStringLiteral("Verbonden");
    case upload::Stage::Sending:
        return QStringLiteral("Bezig met versturen");
    case upload::Stage::Finished:
        break;
    }
    // Also the state before connecting, since overdragen starts vorige at Finished.
    return QStringLiteral("Niet verbonden");
}

upload::Server server(const ftp::Instellingen &s, Soort soort, const Opties &opties)
{
    upload::Server v;
    int eigenPoort = 0;
    serverEnPoort(s.url, &v.host, &eigenPoort);
    // The first port above 0 wins: the option, the one in the url, then the default. "host:2222"
    // with SFTP and no option gives 2222, plain "host" gives 22.
    v.port = opties.poort > 0 ? opties.poort : eigenPoort > 0 ? eigenPoort : (soort == Soort::Sftp ? 22 : 21);
    v.user = s.inlognaam;
    v.password = s.ftpPaswoord;
    v.connectTimeoutSeconds = opties.verbindSeconden;
    v.transferTimeoutSeconds = opties.totaalSeconden;
    if (soort == Soort::Sftp) {
        v.protocol = upload::Protocol::Sftp;
        v.hostKeySha256 = s.sftpVingerafdruk;
        if (v.hostKeySha256.isEmpty())
            v.knownHosts = QDir::home().filePath(QStringLiteral(".ssh/known_hosts"));
        v.privateKeyFile = s.sftpSleutelbestand;
    } else {
        v.protocol = s.onbeveiligdFtp ? upload::Protocol::Ftp : upload::Protocol::Ftps;
    }
    return v;
}

} // namespace

Soort soortVoorPoort(const QString &poort)
{
    qint64 n = 0;
    if (!values::wholeNumber(poort.trimmed(), 0, 65535, &n))
        return Soort::Geen;
    return n == 21 ? Soort::Ftp : n == 22 ? Soort::Sftp : Soort::Geen;
}

void serverEnPoort(const QString &url, QString *host, int *poort)
{
    // The host may hold no colon, so an address with a scheme or a bare IPv6 address stays whole.
    // "host:70000" fits the pattern but not the range, and stays whole too, with port 0.
    static const QRegularExpression metPoort(QStringLiteral("^([^:]+):(\\d{1,5})$"));
    const QString u = url.trimmed();
    const auto m = metPoort.match(u);
    qint64 n = 0;
    if (m.hasMatch() && values::wholeNumber(m.captured(2), 1, 65535, &n)) {
        *host = m.captured(1).trimmed();
        *poort = int(n);
        return;
    }
    *host = u;
    *poort = 0;
}

QString remotePad(const QString &map, const QString &naam)
{
    QString m = map.trimmed();
    // "/www//" becomes "/www", so joining adds a single slash. The size test keeps a lone "/",
    // which would otherwise turn into the login folder.
    while (m.size() > 1 && m.endsWith(u'/'))
        m.chop(1);
    if (m.isEmpty())
        return naam;
    return m == QLatin1String("/") ? m + naam : m + u'/' + naam;
}

ftp::Instellingen leesOverdrachtinstellingen()
{
    ftp::Geheimen g;
    if (bron())
        g.lees = [](const QString &) { return bron()(); };
    return ftp::leesFtpInstellingen(g);
}

Uitkomst overdragen(const ftp::Instellingen &s, const QString &lokaal, const QString &remote,
                    const Statusmelder &melder, const Opties &opties)
{
    Uitkomst u;
    u.soort = soortVoorPoort(s.poort);
    if (u.soort == Soort::Geen)
        return u;
    const bool sftp = u.soort == Soort::Sftp;
    upload::Server doel = server(s, u.soort, opties);
    // An empty user name or a key file means no password is asked for.
    if (!doel.user.isEmpty() && doel.password.isEmpty() && doel.privateKeyFile.isEmpty()) {
        // No keyring keeps the password: it was asked before in this session,
        // or it is asked now.
        const QString sleutel = QString::fromUtf16(kFtpwachtwoordSleutel);
        doel.password = sessiegeheim(sleutel);
        if (doel.password.isEmpty())
            doel.password = geheimVragen(sleutel, QStringLiteral("het wachtwoord van de website ") + doel.host
                                                      + QStringLiteral(" (gebruiker ") + doel.user + QLatin1Char(')'));
        // soort stays Ftp or Sftp, so the caller can tell this failure from a port that sends
        // nothing.
        if (doel.password.isEmpty()) {
            u.fout = -1;
            u.tekst = QStringLiteral("Er is geen wachtwoord voor de website opgegeven");
            return u;
        }
    }

    // The captions reach the calling thread through its event queue, in the
    // order the worker sent them.
    QObject ontvanger;
    // The text is copied because a queued call runs after meld has returned; melder can be a
    // reference because overdragen waits for the worker.
    const auto meld = [&](const QString &tekst) {
        if (!melder)
            return;
        if (QThread::currentThread() == ontvanger.thread()) {
            melder(tekst);
            return;
        }
        QMetaObject::invokeMethod(&ontvanger, [&melder, tekst] { melder(tekst); }, Qt::QueuedConnection);
    };
    upload::Stage vorige = upload::Stage::Finished;
    const auto staat = [&](upload::Stage nieuw) {
        // FTP gives no captions. Finished is held back because werk reports it after the result
        // text.
        if (!sftp || nieuw == upload::Stage::Finished)
            return;
        meld(QStringLiteral("STATECHANGE to %1 (from %2)").arg(staattekst(nieuw), staattekst(vorige)));
        vorige = nieuw;
        if (nieuw == upload::Stage::Connected)
            meld(QStringLiteral("Verbonden met provider"));
    };

    upload::Outcome uitkomst;
    const auto werk = [&] {
        uitkomst = upload::put(doel, lokaal, remote, staat);
        if (sftp) {
            meld(uitkomst.ok ? QStringLiteral("Klaar met bewerking!") : QString::number(uitkomst.error));
            meld(QStringLiteral("STATECHANGE to %1 (from %2)")
                     .arg(staattekst(upload::Stage::Finished), staattekst(vorige)));
        }
    };
    // Without an application there is no event loop to run: the transfer blocks, and meld calls
    // melder directly.
    if (!QCoreApplication::instance()) {
        werk();
    } else {
        QEventLoop lus;
        QThread *draad = QThread::create(werk);
        // Queued, so that a worker ending before exec starts still stops the loop; a direct quit
        // would be lost then and the loop would not end.
        QObject::connect(draad, &QThread::finished, &lus, &QEventLoop::quit, Qt::QueuedConnection);
        draad->start();
        // User input waits: a click must not start a second transfer or close
        // the window whose caption is being written.
        lus.exec(QEventLoop::ExcludeUserInputEvents);
        // finished is emitted just before the thread really ends, and deleting a running QThread
        // aborts the program.
        draad->wait();
        delete draad;
        // Delivers captions still waiting for ontvanger, which would be dropped when it is
        // destroyed on return.
        QCoreApplication::sendPostedEvents(&ontvanger);
    }
    u.gelukt = uitkomst.ok;
    u.fout = uitkomst.error;
    u.tekst = uitkomst.text;
    return u;
}

Uitkomst meldlijstOverdragen(const ftp::Instellingen &s, const QString &lokaal, const QString &remote,
                             const Statusmelder &melder, const Opties &opties)
{
    // Gives the same empty result as a port that sends nothing: Geen, gelukt false, fout 0.
    if (!s.uploaden)
        return {};
    return overdragen(s, lokaal, remote, melder, opties);
}

} // namespace qor::overdracht
