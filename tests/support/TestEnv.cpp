#include "support/TestEnv.h"

#include <cstdlib>
#include <string>

#include <QDir>

namespace testsupport {

void prepareTestEnvironment()
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Test programs do not live beside the Access converter; the importer finds it through this.
    if (!std::getenv("YAOLAN_ACCESS_CONVERTER"))
        ::setenv("YAOLAN_ACCESS_CONVERTER", YAOLAN_ACCESS_CONVERTER_PATH, 1);
    // A private runtime folder: the instance lock lives there, and Qt warns without one.
    static std::string runtimeDir;
    if (runtimeDir.empty()) {
        char pattern[] = "/tmp/yaolan-test-runtime-XXXXXX";
        if (char* made = ::mkdtemp(pattern))
            runtimeDir = made;
    }
    if (!runtimeDir.empty())
        ::setenv("XDG_RUNTIME_DIR", runtimeDir.c_str(), 1);
}

QString testDataDir()
{
    return QDir::cleanPath(QStringLiteral(YAOLAN_TEST_DATA_DIR));
}

QString testsSourcePath(const QString& relative)
{
    return QDir(QStringLiteral(YAOLAN_TESTS_DIR)).filePath(relative);
}

} // namespace testsupport
