#include "core/windows/mailwachtwoord.h"

#include "core/mailinstellingen.h"

#include <QEventLoop>

#include <qt6keychain/keychain.h>

namespace qor {

namespace {

const QString kDienst = QStringLiteral("QOR2000");
const QString kEntry = QStringLiteral("mail-paswoord");

} // namespace

QString leesMailwachtwoord()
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

void installeerMailwachtwoord()
{
    setMailwachtwoordbron([] { return leesMailwachtwoord(); });
}

} // namespace qor
