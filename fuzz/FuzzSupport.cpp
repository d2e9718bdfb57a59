#include "FuzzSupport.h"

#include <cstdlib>
#include <memory>

#include <QCoreApplication>
#include <QTemporaryDir>

namespace fuzz {

QString scratchDir()
{
    static QTemporaryDir dir(QStringLiteral("/tmp/yaolan-fuzz-XXXXXX"));
    return dir.path() + u'/';
}

void ensureApplication()
{
    static int argc = 1;
    static char name[] = "yaolan-fuzz";
    static char* argv[] = {name, nullptr};
    static std::unique_ptr<QCoreApplication> app;
    if (!QCoreApplication::instance())
        app = std::make_unique<QCoreApplication>(argc, argv);
}

} // namespace fuzz
