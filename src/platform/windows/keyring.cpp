#include "platform/windows/keyring.h"

#include <QEventLoop>

#include <qt6keychain/keychain.h>

namespace qor::keyring {

namespace {

const QString kService = QStringLiteral("QOR2000");

// Runs a keyring job to its end; true when it succeeded.
bool run(QKeychain::Job &job, const QString &entry)
{
    job.setAutoDelete(false);
    job.setKey(entry);
    QEventLoop loop;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    job.start();
    loop.exec();
    return job.error() == QKeychain::NoError;
}

} // namespace

QString read(const QString &entry)
{
    QKeychain::ReadPasswordJob job(kService);
    return run(job, entry) ? job.textData() : QString();
}

bool write(const QString &entry, const QString &secret)
{
    QKeychain::WritePasswordJob job(kService);
    job.setTextData(secret);
    return run(job, entry);
}

} // namespace qor::keyring
