#include "core/draws/PackageInstaller.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <memory>

#include <fcntl.h>
#include <unistd.h>
#include <zip.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include "core/common/SqliteDb.h"
#include "core/draws/AccessImport.h"
#include "core/draws/BuiltinHistory.h"
#include "core/draws/DrawCsv.h"
#include "core/draws/DrawStore.h"

namespace draws {

using common::makeError;

namespace {

struct ZipDiscarder
{
    void operator()(zip_t* z) const { zip_discard(z); }
};
struct ZipFileCloser
{
    void operator()(zip_file_t* f) const { zip_fclose(f); }
};

/// True when an archive entry name could lead out of a folder it were unpacked into: an absolute name
/// (also in DOS form, "C:..." or "\..."), or a ".." step with either slash as separator.
bool isUnsafeEntryName(QStringView name)
{
    if (name.startsWith(u'/') || name.startsWith(u'\\'))
        return true;
    if (name.size() >= 2 && name[1] == u':')
        return true;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= name.size(); ++i) {
        if (i == name.size() || name[i] == u'/' || name[i] == u'\\') {
            if (name.mid(start, i - start) == u"..")
                return true;
            start = i + 1;
        }
    }
    return false;
}

QString zipErrorText(int code)
{
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    const QString text = QString::fromLocal8Bit(zip_error_strerror(&error));
    zip_error_fini(&error);
    return text;
}

common::Error ioError(const QString& what)
{
    return makeError(QStringLiteral("io"), what);
}

/// Copies the archive's "ssq.mde" into `target` (an open, empty file).
common::Status extractEntry(const QString& zipPath, QFile& target)
{
    const QString packageName = QFileInfo(zipPath).fileName();
    int openError = 0;
    std::unique_ptr<zip_t, ZipDiscarder> archive(
        zip_open(QFile::encodeName(zipPath).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &openError));
    if (!archive)
        return makeError(QStringLiteral("not-zip"),
                         QStringLiteral("数据包 %1 不是有效的 ZIP 文件：%2").arg(packageName, zipErrorText(openError)));

    const zip_int64_t entries = zip_get_num_entries(archive.get(), 0);
    for (zip_int64_t i = 0; i < entries; ++i) {
        const char* raw = zip_get_name(archive.get(), static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW);
        const QString name = QString::fromUtf8(raw ? raw : "");
        if (isUnsafeEntryName(name))
            return makeError(QStringLiteral("unsafe-entry"),
                             QStringLiteral("数据包 %1 含有不安全的文件名：%2").arg(packageName, name));
    }

    const zip_int64_t index = zip_name_locate(archive.get(), PACKAGE_ENTRY_NAME, ZIP_FL_ENC_RAW);
    if (index < 0)
        return makeError(QStringLiteral("no-entry"), QStringLiteral("数据包 %1 中没有 ssq.mde").arg(packageName));
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(archive.get(), static_cast<zip_uint64_t>(index), 0, &stat) != 0
        || !(stat.valid & ZIP_STAT_SIZE))
        return makeError(QStringLiteral("entry-unreadable"),
                         QStringLiteral("数据包 %1 中的 ssq.mde 无法读取").arg(packageName));
    if (stat.size > static_cast<zip_uint64_t>(PACKAGE_ENTRY_LIMIT_BYTES))
        return makeError(QStringLiteral("entry-too-large"),
                         QStringLiteral("数据包 %1 中的 ssq.mde 过大（%2 字节，上限 %3 字节）")
                             .arg(packageName)
                             .arg(stat.size)
                             .arg(PACKAGE_ENTRY_LIMIT_BYTES));

    std::unique_ptr<zip_file_t, ZipFileCloser> entry(zip_fopen_index(archive.get(), static_cast<zip_uint64_t>(index), 0));
    const auto unreadable = [&](const QString& why) {
        return makeError(QStringLiteral("entry-unreadable"),
                         QStringLiteral("数据包 %1 中的 ssq.mde 无法读取：%2").arg(packageName, why));
    };
    if (!entry)
        return unreadable(QString::fromLocal8Bit(zip_strerror(archive.get())));
    std::array<char, 64 * 1024> buffer{};
    zip_uint64_t total = 0;
    for (;;) {
        const zip_int64_t n = zip_fread(entry.get(), buffer.data(), buffer.size());
        if (n < 0)
            return unreadable(QString::fromLocal8Bit(zip_file_strerror(entry.get())));
        if (n == 0)
            break;
        total += static_cast<zip_uint64_t>(n);
        // The declared size was checked; this guards against an entry that inflates past it.
        if (total > stat.size)
            return unreadable(QStringLiteral("解压后的大小与记录的大小不符"));
        if (target.write(buffer.data(), n) != n)
            return ioError(QStringLiteral("无法写入临时文件 %1：%2").arg(target.fileName(), target.errorString()));
    }
    if (total != stat.size)
        return unreadable(QStringLiteral("解压后的大小与记录的大小不符"));
    if (!target.flush())
        return ioError(QStringLiteral("无法写入临时文件 %1：%2").arg(target.fileName(), target.errorString()));
    return common::Done{};
}

bool syncFolder(const QString& folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

} // namespace

PackageInstaller::PackageInstaller(app::AppPaths paths) : m_paths(std::move(paths)) {}

QString PackageInstaller::databaseFile() const
{
    return m_paths.sqlDataDir + QString::fromLatin1(DRAW_DATABASE_FILE);
}

common::Result<ImportSummary> PackageInstaller::installPackage(const QString& zipPath) const
{
    if (!QFileInfo(zipPath).isFile())
        return ioError(QStringLiteral("找不到数据包 ") + zipPath);
    // The unpacked Access file stays inside the data root; QTemporaryFile removes it on every path.
    const QString folder = QDir(m_paths.updateDir).exists() ? m_paths.updateDir : m_paths.runDir;
    QTemporaryFile unpacked(folder + QStringLiteral("ssq-XXXXXX.mde"));
    if (!unpacked.open())
        return ioError(QStringLiteral("无法在 %1 建立临时文件：%2").arg(folder, unpacked.errorString()));
    if (const auto extracted = extractEntry(zipPath, unpacked); !extracted)
        return extracted.error();
    return installAccessFile(unpacked.fileName());
}

common::Result<ImportSummary> PackageInstaller::installAccessFile(const QString& path) const
{
    const auto rows = AccessImport::readFile(path);
    if (!rows)
        return rows.error();
    return installDraws(*rows);
}

common::Result<ImportSummary> PackageInstaller::installCsv(const QString& path) const
{
    const auto rows = DrawCsv::readFile(path);
    if (!rows)
        return rows.error();
    return installDraws(*rows);
}

common::Result<ImportSummary> PackageInstaller::installBuiltin() const
{
    const auto rows = BuiltinHistory::draws();
    if (!rows)
        return rows.error();
    return installDraws(*rows);
}

common::Result<ImportSummary> PackageInstaller::installFile(const QString& path) const
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == u"zip")
        return installPackage(path);
    if (suffix == u"mde" || suffix == u"mdb")
        return installAccessFile(path);
    if (suffix == u"csv")
        return installCsv(path);
    return makeError(QStringLiteral("unknown-format"),
                     QStringLiteral("无法识别的文件类型（应为 .zip、.mde、.mdb 或 .csv）：") + path);
}

common::Status PackageInstaller::writeDatabase(const QString& file, const QList<DrawRecord>& rows)
{
    common::SqliteDb db;
    const auto failed = [&](const QString& what) {
        return ioError(QStringLiteral("无法写入新的开奖数据库 %1：%2").arg(file, what));
    };
    if (!db.open(file, common::SqliteDb::Mode::ReadWriteCreate))
        return failed(db.lastError());
    // A fresh file that is thrown away on any failure needs no journal; the caller syncs it once at the end.
    if (!db.exec("PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; PRAGMA temp_store=MEMORY;")
        || !db.exec(DRAW_TABLE_SQL))
        return failed(db.lastError());
    common::SqliteTransaction tx(db);
    auto insert = db.prepare("INSERT INTO ssqtable (id, qihao, riqi, hong, lan) VALUES (?, ?, ?, ?, ?)");
    if (!tx.isActive() || !insert.isValid())
        return failed(db.lastError());
    for (const auto& r : rows) {
        insert.reset();
        insert.bind(1, r.id).bind(2, r.qihao).bind(3, r.riqi).bind(4, r.hong).bind(5, r.lan);
        if (!insert.run())
            return failed(db.lastError());
    }
    if (!tx.commit())
        return failed(db.lastError());
    return common::Done{};
}

common::Result<ImportSummary> PackageInstaller::installDraws(const QList<DrawRecord>& rows) const
{
    auto summary = checkDraws(rows);
    if (!summary)
        return summary;

    const QString target = databaseFile();
    QTemporaryFile fresh(m_paths.sqlDataDir + QStringLiteral("ssq.db.XXXXXX.new"));
    if (!fresh.open())
        return ioError(QStringLiteral("无法在 %1 建立新的开奖数据库：%2").arg(m_paths.sqlDataDir, fresh.errorString()));
    if (const auto written = writeDatabase(fresh.fileName(), rows); !written)
        return written.error();
    fresh.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser
                         | QFileDevice::WriteUser | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    if (::fsync(fresh.handle()) != 0)
        return ioError(QStringLiteral("无法同步新的开奖数据库 ") + fresh.fileName());
    if (::rename(QFile::encodeName(fresh.fileName()).constData(), QFile::encodeName(target).constData()) != 0)
        return ioError(QStringLiteral("无法替换开奖数据库 %1：%2").arg(target, QString::fromLocal8Bit(strerror(errno))));
    fresh.setAutoRemove(false);
    // The rename is durable only once the folder's entry is on disk; the database is already whole either way.
    syncFolder(m_paths.sqlDataDir);
    return summary;
}

} // namespace draws
