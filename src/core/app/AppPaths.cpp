#include "core/app/AppPaths.h"

#include <QDir>
#include <QStandardPaths>

namespace app {

QString withTrailingSlash(const QString& path)
{
    QString p = QDir::fromNativeSeparators(path);
    while (p.size() > 1 && p.endsWith(u'/'))
        p.chop(1);
    return p.endsWith(u'/') ? p : p + u'/';
}

QString defaultSystemDir()
{
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty())
        dir = QDir::tempPath();
    return withTrailingSlash(dir);
}

AppPaths pathsFor(const QString& dataRoot, const QString& systemDir)
{
    AppPaths p;
    p.runDir = withTrailingSlash(QDir(dataRoot).absolutePath());
    p.systemDir = withTrailingSlash(systemDir);
    p.updateDir = p.runDir + QStringLiteral("Upadate/");
    p.sqlDataDir = p.runDir + QStringLiteral("SqlData/");
    p.userDataDir = p.runDir + QStringLiteral("UserData/");
    p.planDir = p.runDir + QStringLiteral("Plan/");
    return p;
}

AppPaths buildPaths(const QString& dataRoot, const QString& systemDir)
{
    const AppPaths p = pathsFor(dataRoot, systemDir);
    // mkpath also makes a missing data root; the order keeps the folders' creation as it always was.
    for (const QString& dir : {p.planDir, p.updateDir, p.sqlDataDir, p.runDir})
        QDir().mkpath(dir);
    return p;
}

} // namespace app
