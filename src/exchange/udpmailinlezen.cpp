/*
 * Takes race files out of a mailbox and files them in the race folder. mailboxUitInstellingen()
 * supplies the server, toegestaneAfzenders() the accepted senders and tijdelijkeMapVoorbereiden()
 * an emptied work folder; mailronde() then walks the messages, passes new attachments to the
 * caller's reader and stores them. What was read or refused is remembered by content hash in the
 * caller's MailInleesGeheugen, so the same object has to be passed to successive runs. A message
 * is deleted only when none of its race files is left unread or unfiled.
 */
#include "exchange/udpmailinlezen.h"

#include "core/mailinstellingen.h"
#include "core/recordstore.h"
#include "core/settings.h"
#include "exchange/ftpinstellingen.h"
#include "exchange/koppelingen.h"
#include "platform/grid.h"
#include "platform/mailmessage.h"
#include "platform/paths.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>

#include <algorithm>

namespace qor::racefile {

namespace {

// The hook may be unset, so the caller tests it before the call.
const std::function<void(mailbox::Server &)> &aanpassing()
{
    return exchange::koppelingen().mailboxaanpassing;
}

QByteArray hash(const QByteArray &data)
{
    return QCryptographicHash::hash(data, QCryptographicHash::Sha256);
}

// QSaveFile puts the content under its final name only at commit(). A write that fails halfway
// therefore leaves an earlier file intact, and zelfdeInhoud() finds no half-written file made
// here.
[[nodiscard]] bool schrijf(const QString &pad, const QByteArray &inhoud)
{
    QSaveFile f(pad);
    return f.open(QIODevice::WriteOnly) && f.write(inhoud) == inhoud.size() && f.commit();
}

bool zelfdeInhoud(const QString &pad, const QByteArray &inhoud)
{
    QFile f(pad);
    // The sizes are compared first, so a file of another length is not read. A missing or
    // unreadable file counts as different.
    return f.open(QIODevice::ReadOnly) && f.size() == inhoud.size() && f.readAll() == inhoud;
}

QByteArray berichttekst(const mailbox::Message &m)
{
    return (QStringLiteral("Van: ") + m.from + QStringLiteral("\r\nOnderwerp: ") + m.subject
            + QStringLiteral("\r\nDatum: ") + m.date + QStringLiteral("\r\n\r\n") + m.text)
        .toUtf8();
}

} // namespace

bool isRacebestand(const QString &naam, const QString &wedvluchtcode)
{
    const QString code = wedvluchtcode.trimmed().toUpper();
    const QString n = naam.toUpper();
    // The empty code is refused separately, because contains() with an empty string is true for
    // every name.
    return !code.isEmpty() && n.contains(QLatin1String("UDP")) && n.contains(code);
}

QPair<int, int> telRacebestanden(const QString &racemap, const QString &wedvluchtcode)
{
    const QString code = wedvluchtcode.trimmed().toUpper();
    int d = 0, w = 0;
    for (const QString &naam : QDir(racemap).entryList(QDir::Files)) {
        // The message texts filed beside the files carry the same names.
        if (!isRacebestand(naam, code))
            continue;
        const QString n = naam.toUpper();
        // The letter must stand directly before the code: for "N01" the name "DN011234.UDP" counts
        // as a D-file and "WN011234.UDP" as a W-file.
        d += n.contains(QLatin1Char('D') + code) ? 1 : 0;
        w += n.contains(QLatin1Char('W') + code) ? 1 : 0;
    }
    return {d, w};
}

// Addresses are trimmed and put in lower case before they are checked, so duplicates from the two
// sources fall together in the set. A store that is not open adds nothing; an open one is walked
// through and left at its end, so the caller loses its current record.
QSet<QString> toegestaneAfzenders(const Grid &adresboek, RecordStore &lid)
{
    QSet<QString> adressen;
    auto neem = [&](const QString &adres) {
        const QString a = adres.trimmed().toLower();
        if (geldigMailadres(a))
            adressen.insert(a);
    };
    for (int r = adresboek.fixedRows(); r < adresboek.rows(); ++r)
        if (adresboek.cols() > 1)
            neem(adresboek.textMatrix(r, 1));
    if (lid.isOpen()) {
        for (lid.moveFirst(); !lid.eof(); lid.moveNext())
            neem(lid.text(QStringLiteral("E-mail")));
    }
    return adressen;
}

bool tijdelijkeMapVoorbereiden(const QString &map)
{
    if (!QDir().mkpath(map))
        return false;
    if (!QFile::setPermissions(map, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner))
        return false;
    bool ok = true;
    QDir d(map);
    for (const QFileInfo &f : d.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
        // A link to a folder is removed as a link; deleting recursively through it would empty the
        // folder it points to.
        if (f.isDir() && !f.isSymLink())
            ok = QDir(f.filePath()).removeRecursively() && ok;
        else
            ok = d.remove(f.fileName()) && ok;
    }
    return ok;
}

mailbox::Server mailboxUitInstellingen(QString *fout)
{
    mailbox::Server s;
    const QString naam = leesini(inipad(), QStringLiteral("FTP"), QStringLiteral("pop3server")).trimmed();
    const Mailinstellingen m = leesMailinstellingen();
    // For a server name without a known protocol the host stays empty. That is judged only after
    // the hook has run, since the hook may still fill in a host.
    if (const auto protocol = mailbox::protocolForServer(naam)) {
        s.protocol = *protocol;
        s.host = naam;
        s.port = ftp::postbusPoort(leesini(inipad(), QStringLiteral("FTP"), QStringLiteral("Pop3poort")));
    }
    s.user = m.account;
    s.password = m.wachtwoord;
    if (aanpassing())
        aanpassing()(s);
    if (s.host.isEmpty()) {
        if (fout)
            *fout = ftp::postbusFout(naam);
        return s;
    }
    // The user is asked only when there is an account without a password. A login without an
    // account name goes on as it is.
    if (!s.user.isEmpty() && s.password.isEmpty()) {
        s.password = geheimVragen(QString::fromUtf16(kMailwachtwoordSleutel),
                                  QStringLiteral("het wachtwoord van de postbus ") + s.host + QStringLiteral(" (account ")
                                      + s.user + QLatin1Char(')'));
        if (s.password.isEmpty()) {
            if (fout)
                *fout = QStringLiteral("er is geen wachtwoord voor de postbus opgegeven.");
            // An empty host is how the caller learns that there is no mailbox to read, so it is
            // cleared here although the server itself was known.
            s.host.clear();
        }
    }
    return s;
}

// For each message the order is: fetch, pick the race attachments, check the sender, read, file,
// and only then ask for deletion. A failure with one message or file adds a line to `meldingen`
// and the run goes on; only a mailbox that does not open ends it early.
MailrondeUitkomst mailronde(const mailbox::Server &server, const MailInleesInvoer &invoer,
                            MailInleesGeheugen &geheugen, const MailInlezer &inlezen)
{
    MailrondeUitkomst u;
    mailbox::Mailbox postbus(server);
    if (!postbus.open()) {
        u.fout = postbus.error();
        return u;
    }
    u.verbonden = true;
    u.berichten = int(postbus.messages().size());

    for (const qint64 id : postbus.messages()) {
        // A message that would not come is tried again in a later run, a few
        // times at most; the user hears once when it is left.
        const mailbox::Fetched opgehaald = mailbox::fetchRemembered(postbus, id, geheugen.ophalen);
        if (!opgehaald.notice.isEmpty())
            u.meldingen << opgehaald.notice;
        if (!opgehaald.data)
            continue;
        const std::optional<QByteArray> &raw = opgehaald.data;
        const mailbox::Message m = mailbox::parseMessage(*raw);
        const QString van = m.from.isEmpty() ? QStringLiteral("(geen afzender)") : m.from;

        QList<const mailbox::Attachment *> bestanden;
        bool slechteNaam = false;
        for (const mailbox::Attachment &a : m.attachments) {
            if (!isRacebestand(a.name, invoer.wedvluchtcode))
                continue;
            if (!paths::isSafeFileNamePart(a.name)) {
                slechteNaam = true;
                u.meldingen << QStringLiteral("Bijlage met een ongeldige naam niet opgeslagen (e-mail van %1): %2")
                                   .arg(van, a.name.simplified());
                continue;
            }
            bestanden << &a;
        }
        // A message whose only race file has a bad name goes on from here, so that it is counted
        // as held instead of being passed over silently.
        if (bestanden.isEmpty() && !slechteNaam)
            continue;   // no race file of this race: the message stays
        // This branch leaves before the count for a bad name below, so a message with both an
        // unknown sender and a bad name is counted as held once.
        if (!invoer.afzenders.contains(m.from)) {
            ++u.vastgehouden;
            u.meldingen << QStringLiteral("E-mail van onbekende afzender %1 (\"%2\") vastgehouden, niet ingelezen.")
                               .arg(van, m.subject.simplified());
            continue;
        }
        // Read in the order a folder would list them: a D-file before its W-file.
        std::stable_sort(bestanden.begin(), bestanden.end(), [](const auto *a, const auto *b) {
            return a->name.compare(b->name, Qt::CaseInsensitive) < 0;
        });

        // With a bad name among the attachments the other race files are still read and filed, but
        // the message stays in the mailbox.
        bool allesAf = !slechteNaam;
        if (slechteNaam)
            ++u.vastgehouden;
        for (const mailbox::Attachment *a : bestanden) {
            const QByteArray h = hash(a->data);
            const QString gearchiveerd = QDir(invoer.racemap).filePath(a->name);
            // Skipping leaves `allesAf` as it was, so a message whose files were filed in an
            // earlier run but which was not deleted then can still be deleted now.
            if (zelfdeInhoud(gearchiveerd, a->data))
                continue;   // read and filed before
            // Content the reader refused is not offered again as long as this memory lives, and
            // its message stays.
            if (geheugen.geweigerd.contains(h)) {
                allesAf = false;
                continue;
            }
            // Content that was read but is not in the folder, for example because filing failed in
            // an earlier run, skips the reader and goes straight to filing.
            if (!geheugen.gelezen.contains(h)) {
                // The folder and the saved file vanish when this block ends, so the reader must be
                // finished with the path when it returns.
                QTemporaryDir tijdelijk(QDir(invoer.tijdelijkeMap).filePath(QStringLiteral("mail-XXXXXX")));
                const QString pad = tijdelijk.isValid() ? QDir(tijdelijk.path()).filePath(a->name) : QString();
                if (pad.isEmpty() || !schrijf(pad, a->data)) {
                    u.meldingen << QStringLiteral("%1 kon niet tijdelijk worden opgeslagen.").arg(a->name);
                    allesAf = false;
                    continue;
                }
                if (inlezen(pad, a->name) != LeesUitkomst::Gelezen) {
                    geheugen.geweigerd.insert(h);
                    u.meldingen << QStringLiteral("%1 (e-mail van %2) is niet ingelezen; de e-mail blijft staan.")
                                       .arg(a->name, van);
                    allesAf = false;
                    continue;
                }
                // Recorded before the filing below: if that fails, the next run files the content
                // again without reading it into the stores twice.
                geheugen.gelezen.insert(h);
                ++u.gelezen;
            }
            // The first eight characters leave out the extension: "DN011234.UDP" gets
            // "Mail-DN011234.txt". A D-file and its W-file therefore each have their own text.
            const QString tekstpad = QDir(invoer.racemap).filePath(QStringLiteral("Mail-") + a->name.left(8)
                                                                   + QStringLiteral(".txt"));
            if (!QDir().mkpath(invoer.racemap) || !schrijf(gearchiveerd, a->data) || !schrijf(tekstpad, berichttekst(m))) {
                u.meldingen << QStringLiteral("%1 is ingelezen maar kon niet worden bewaard in %2.")
                                   .arg(a->name, QDir::toNativeSeparators(invoer.racemap));
                allesAf = false;
            }
        }
        if (allesAf && !postbus.remove(id))
            u.meldingen << QStringLiteral("Een ingelezen e-mail kon niet worden verwijderd: ") + postbus.error();
    }
    // Only what the server confirmed is gone.
    if (!postbus.close())
        u.meldingen << QStringLiteral("Niet alle ingelezen e-mails konden uit de postbus worden verwijderd: ")
                           + postbus.error();
    u.verwijderd = int(postbus.removed().size());
    return u;
}

} // namespace qor::racefile
