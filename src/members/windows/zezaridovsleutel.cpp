#include "members/windows/zezaridovsleutel.h"

#include "members/zezaridov.h"

#include <QEventLoop>

#include <qt6keychain/keychain.h>

namespace qor {

namespace {

const QString kDienst = QStringLiteral("QOR2000");
const QString kEntry = QStringLiteral("zezaridov-apikey");

} // namespace

QString leesZezaridovSleutel()
{
    QKeychain::ReadPasswordJob job(kDienst);
    job.setAutoDelete(false);
    job.setKey(kEntry);
    QEventLoop loop;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    job.start();
    loop.exec();
    return job.error() == QKeychain::NoError ? job.textData() : QString();
}

bool bewaarZezaridovSleutel(const QString &sleutel)
{
    QKeychain::WritePasswordJob job(kDienst);
    job.setAutoDelete(false);
    job.setKey(kEntry);
    job.setTextData(sleutel.trimmed());
    QEventLoop loop;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    job.start();
    loop.exec();
    return job.error() == QKeychain::NoError;
}

void installeerKeyringSleutel()
{
    zezaridov::setSleutelBron([] { return leesZezaridovSleutel(); });
}

} // namespace qor
