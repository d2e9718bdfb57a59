#pragma once

#include <QString>
#include <memory>

#include "core/app/AppPaths.h"

class QLockFile;
class QLocalServer;

namespace app {

/// The running version as the build carries it ("9.5.0.0").
QString runningVersion();

/// The application information object: the folders, the running version and the one-instance lock.
///
/// The lock is a QLockFile at systemDir + "DavArozodo.txt": a second copy fails to take it while the first
/// runs, and a lock left by a crashed copy (its process is gone) is taken over. Once the main window
/// exists, `publishMainWindow` serves its handle under the local socket "qingyussq" in systemDir.
class AppInfo
{
public:
    explicit AppInfo(AppPaths paths);
    ~AppInfo();
    AppInfo(const AppInfo&) = delete;
    AppInfo& operator=(const AppInfo&) = delete;

    const AppPaths& paths() const { return m_paths; }
    const QString& runningVersion() const { return m_runningVersion; }
    const QString& lockFile() const { return m_lockFile; }

    /// True when this process now holds the one-instance lock.
    bool acquireInstanceLock();
    bool holdsInstanceLock() const;

    /// Serves the main window's handle (4 bytes, little-endian) to whoever connects to "qingyussq".
    bool publishMainWindow(quint32 handle);

    /// Stops serving the handle and gives the lock up. The lock file stays on disk.
    void releaseInstanceLock();

    /// The handle the running copy published, read through "qingyussq" in `systemDir`; 0 when none answers.
    static quint32 readPublishedHandle(const QString& systemDir, int timeoutMs = 1000);

private:
    AppPaths m_paths;
    QString m_runningVersion;
    QString m_lockFile;
    std::unique_ptr<QLockFile> m_lock;
    std::unique_ptr<QLocalServer> m_server;
    quint32 m_handle = 0;
};

} // namespace app
