#include "FuzzSupport.h"

#include <cstdlib>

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
    // Never destroyed: libFuzzer ends the process with exit(), and an application torn down by an exit
    // handler, after Qt's own globals are gone, crashes.
    if (!QCoreApplication::instance())
        new QCoreApplication(argc, argv);
}

} // namespace fuzz
