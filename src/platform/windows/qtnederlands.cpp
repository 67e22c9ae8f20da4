#include "platform/windows/qtnederlands.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QLoggingCategory>
#include <QTranslator>

namespace qor {

bool qtNederlands()
{
    static QTranslator *vertaling = nullptr;
    if (vertaling)
        return true;
    auto *t = new QTranslator(QCoreApplication::instance());
    if (!t->load(QLocale(QLocale::Dutch, QLocale::Netherlands), QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath))
        || !QCoreApplication::installTranslator(t)) {
        qWarning("Qt's Dutch translation (qtbase_nl.qm) is not installed: Qt's own texts stay English");
        delete t;
        return false;
    }
    vertaling = t;
    return true;
}

} // namespace qor
