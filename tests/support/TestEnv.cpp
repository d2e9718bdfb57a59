#include "support/TestEnv.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

#include <QDir>

namespace testsupport {

namespace {

/// The run's private runtime folder, removed with everything in it when the process that made it ends.
/// A child that inherited the object (fork) leaves it alone: the parent still uses it.
class RuntimeFolder
{
public:
    RuntimeFolder() = default;
    RuntimeFolder(const RuntimeFolder&) = delete;
    RuntimeFolder& operator=(const RuntimeFolder&) = delete;

    ~RuntimeFolder()
    {
        if (m_path.empty() || ::getpid() != m_owner)
            return;
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }

    const std::string& ensure()
    {
        if (m_path.empty()) {
            std::string pattern = (std::filesystem::temp_directory_path() / "yaolan-test-runtime-XXXXXX").string();
            if (char* made = ::mkdtemp(pattern.data())) {
                m_path = made;
                m_owner = ::getpid();
            }
        }
        return m_path;
    }

private:
    std::string m_path;
    pid_t m_owner = 0;
};

RuntimeFolder g_runtimeFolder;

} // namespace

void prepareTestEnvironment()
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Test programs do not live beside the Access converter; the importer finds it through this.
    if (!std::getenv("YAOLAN_ACCESS_CONVERTER"))
        ::setenv("YAOLAN_ACCESS_CONVERTER", YAOLAN_ACCESS_CONVERTER_PATH, 1);
    // A private runtime folder: the instance lock lives there, and Qt warns without one.
    const std::string& runtimeDir = g_runtimeFolder.ensure();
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
