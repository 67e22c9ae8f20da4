#include "app/application.h"

#include <QCoreApplication>

namespace qor {

int Main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    return 0;
}

} // namespace qor
