#include "core/draws/TempFiles.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QDir>
#include <QFile>

namespace draws {

void claimTempFile(int fd)
{
    if (fd >= 0)
        ::flock(fd, LOCK_EX | LOCK_NB);
}

int removeStaleTempFiles(const app::AppPaths& paths)
{
    int removed = 0;
    const auto sweep = [&removed](const QString& folder, const QString& pattern) {
        const QDir dir(folder);
        const QStringList names = dir.entryList({pattern}, QDir::Files | QDir::Hidden | QDir::System);
        for (const QString& name : names) {
            const QByteArray file = QFile::encodeName(dir.filePath(name));
            // O_NOFOLLOW: a link planted under this name is left alone rather than followed.
            const int fd = ::open(file.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
            if (fd < 0)
                continue;
            if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::unlink(file.constData()) == 0)
                ++removed;
            ::close(fd);
        }
    };
    sweep(paths.sqlDataDir, QStringLiteral("ssq.db.*.new"));
    sweep(paths.updateDir, QStringLiteral("ssq-*.mde"));
    return removed;
}

} // namespace draws
