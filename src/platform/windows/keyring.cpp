#include "platform/windows/keyring.h"

#include "platform/foutmeldingen.h"

#include <QEventLoop>

#include <qt6keychain/keychain.h>

namespace qor::keyring {

namespace {

const QString kService = QStringLiteral("QOR2000");

// The keyring's answer to the write it refused this session (empty: none refused).
QString &weigering()
{
    static QString w;
    return w;
}

// The keyring's failure as the table of failures names it.
foutmelding::Sleutelbosfout soort(QKeychain::Error fout)
{
    using S = foutmelding::Sleutelbosfout;
    switch (fout) {
    case QKeychain::EntryNotFound: return S::NietGevonden;
    case QKeychain::AccessDeniedByUser: return S::DoorGebruikerGeweigerd;
    case QKeychain::AccessDenied: return S::Geweigerd;
    case QKeychain::NoBackendAvailable: return S::GeenSleutelbos;
    case QKeychain::NotImplemented: return S::NietMogelijk;
    default: break;
    }
    return S::Anders;
}

// Runs a keyring job to its end; true when it succeeded.
bool run(QKeychain::Job &job, const QString &entry, QString *fout = nullptr)
{
    job.setAutoDelete(false);
    job.setKey(entry);
    // A secret the keyring cannot take is never put in a plain file instead.
    job.setInsecureFallback(false);
    QEventLoop loop;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    job.start();
    loop.exec();
    if (job.error() == QKeychain::NoError)
        return true;
    if (fout)
        *fout = foutmelding::sleutelbos(soort(job.error()), job.errorString()).tekst();
    return false;
}

} // namespace

QString read(const QString &entry)
{
    QKeychain::ReadPasswordJob job(kService);
    return run(job, entry) ? job.textData() : QString();
}

bool write(const QString &entry, const QString &secret, QString *fout)
{
    if (!weigering().isEmpty()) {
        if (fout)
            *fout = weigering();
        return false;
    }
    QKeychain::WritePasswordJob job(kService);
    job.setTextData(secret);
    QString reden;
    if (run(job, entry, &reden))
        return true;
    weigering() = reden;
    if (fout)
        *fout = reden;
    return false;
}


} // namespace qor::keyring
