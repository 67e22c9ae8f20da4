#include "core/password.h"

#include "core/globals.h"
#include "core/settings.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>

namespace qor {

namespace {
const char *const kPrefix = "pbkdf2-sha256";
constexpr int kRounds = 120000;
// The default value of the built-in password setting.
const char *const kStandaard = "KPV!3817";

QByteArray derive(const QString &clear, const QByteArray &salt, int rounds)
{
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, clear.toUtf8(), salt, rounds, 32);
}

bool gelijk(const QByteArray &a, const QByteArray &b)
{
    // Compare without an early exit, so the time says nothing about the match.
    if (a.size() != b.size())
        return false;
    unsigned char diff = 0;
    for (int i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}
} // namespace

bool ishash(const QString &stored)
{
    return stored.startsWith(QLatin1String(kPrefix) + QLatin1Char('$')) && stored.count(QLatin1Char('$')) == 3;
}

QString paswoordhash(const QString &clear)
{
    QByteArray salt(16, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(salt.data()), salt.size() / 4);
    const QByteArray hash = derive(clear, salt, kRounds);
    return QStringLiteral("%1$%2$%3$%4")
        .arg(QLatin1String(kPrefix))
        .arg(kRounds)
        .arg(QString::fromLatin1(salt.toBase64()), QString::fromLatin1(hash.toBase64()));
}

bool paswoordklopt(const QString &clear, const QString &stored)
{
    if (!ishash(stored))
        return gelijk(clear.toUtf8(), stored.toUtf8());
    const QStringList parts = stored.split(QLatin1Char('$'));
    bool ok = false;
    const int rounds = parts.at(1).toInt(&ok);
    if (!ok || rounds < 1 || rounds > 10'000'000)
        return false;
    const QByteArray salt = QByteArray::fromBase64(parts.at(2).toLatin1());
    const QByteArray expected = QByteArray::fromBase64(parts.at(3).toLatin1());
    return gelijk(derive(clear, salt, rounds), expected);
}

QString standaardpaswoordhash()
{
    const QString stored = leesini(inipad(), QStringLiteral("Instellingen"), QStringLiteral("QORStandaardpaswoord"));
    if (!stored.isEmpty())
        return stored;
    static const QString standaard = paswoordhash(QString::fromLatin1(kStandaard));
    return standaard;
}

bool isstandaardpaswoord(const QString &clear)
{
    return paswoordklopt(clear, standaardpaswoordhash());
}

void paswoordinlezen(const QString &stored)
{
    globals().programmapaswoord = stored;
}

bool paswoordingesteld()
{
    const QString &stored = globals().programmapaswoord;
    if (stored.isEmpty() || stored == standaardpaswoordhash())
        return false;
    if (!ishash(stored))
        return !isstandaardpaswoord(stored);
    // A stored hash of the default password also means: no password set.
    return !paswoordklopt(QString::fromLatin1(kStandaard), stored);
}

QString paswoordvoorbewaren()
{
    const QString &stored = globals().programmapaswoord;
    if (stored.isEmpty())
        return standaardpaswoordhash();
    if (!ishash(stored))
        return paswoordhash(stored);   // an old clear-text value is hashed from now on
    return stored;
}

bool paswoordgeaccepteerd(const QString &typed)
{
    // The built-in password is known to every club: once an installation has
    // a password of its own, only that one opens it.
    const bool ok = paswoordingesteld() ? paswoordklopt(typed, globals().programmapaswoord)
                                        : isstandaardpaswoord(typed);
    globals().paswoordgeaccepteerd = ok;
    return ok;
}

bool paswoordwijzigen(const QString &clear)
{
    // The empty text means: no password of the user's own.
    const QString oud = globals().programmapaswoord;
    globals().programmapaswoord = clear.isEmpty() ? QString() : paswoordhash(clear);
    if (schrijfini(inipad(), QStringLiteral("Instellingen"), QStringLiteral("QORPaswoord"), paswoordvoorbewaren()))
        return true;
    globals().programmapaswoord = oud;
    return false;
}

} // namespace qor
