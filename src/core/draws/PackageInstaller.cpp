#include "core/draws/PackageInstaller.h"

#include <array>
#include <memory>

#include <sqlite3.h>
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
#include "core/draws/TempFiles.h"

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
    if (zip_stat_index(archive.get(), static_cast<zip_uint64_t>(index), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE))
        return makeError(QStringLiteral("entry-unreadable"),
                         QStringLiteral("数据包 %1 中的 ssq.mde 无法读取").arg(packageName));
    if (stat.size > static_cast<zip_uint64_t>(PACKAGE_ENTRY_LIMIT_BYTES))
        return makeError(QStringLiteral("entry-too-large"),
                         QStringLiteral("数据包 %1 中的 ssq.mde 过大（%2 字节，上限 %3 字节）")
                             .arg(packageName)
                             .arg(stat.size)
                             .arg(PACKAGE_ENTRY_LIMIT_BYTES));

    std::unique_ptr<zip_file_t, ZipFileCloser> entry(
        zip_fopen_index(archive.get(), static_cast<zip_uint64_t>(index), 0));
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

/// Copies every page of `from` into `to` with SQLite's online backup, retrying while another connection
/// holds a lock (up to kBackupWaitMs, or until `stop` turns true). False with the reason in `why`.
bool backupInto(sqlite3* from, sqlite3* to, QString* why, const std::atomic<bool>* stop)
{
    constexpr int kBackupWaitMs = 30000;
    constexpr int kRetryMs = 50;
    sqlite3_backup* backup = sqlite3_backup_init(to, "main", from, "main");
    if (!backup) {
        *why = QString::fromUtf8(sqlite3_errmsg(to));
        return false;
    }
    int rc = SQLITE_OK;
    for (int waited = 0;; waited += kRetryMs) {
        rc = sqlite3_backup_step(backup, -1);
        if ((rc != SQLITE_BUSY && rc != SQLITE_LOCKED) || waited >= kBackupWaitMs || (stop && stop->load()))
            break;
        sqlite3_sleep(kRetryMs);
    }
    sqlite3_backup_finish(backup);
    if (rc == SQLITE_DONE)
        return true;
    // backup_finish leaves the step's error on the destination connection.
    *why = QString::fromUtf8(sqlite3_errmsg(to));
    return false;
}

/// Empties a damaged database file in place (SQLite's documented recovery for a corrupt file).
bool resetDatabase(sqlite3* db)
{
    int unused = 0;
    if (sqlite3_db_config(db, SQLITE_DBCONFIG_RESET_DATABASE, 1, &unused) != SQLITE_OK)
        return false;
    const bool ok = sqlite3_exec(db, "VACUUM", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_db_config(db, SQLITE_DBCONFIG_RESET_DATABASE, 0, &unused);
    return ok;
}

} // namespace

PackageInstaller::PackageInstaller(app::AppPaths paths)
    : m_paths(std::move(paths)), m_converter(AccessImport::defaultConverter())
{
}

void PackageInstaller::setConverter(const QString& program, int timeoutMs)
{
    m_converter = program;
    m_converterTimeoutMs = timeoutMs;
}

QString PackageInstaller::databaseFile() const
{
    return m_paths.sqlDataDir + QString::fromLatin1(DRAW_DATABASE_FILE);
}

common::Result<ImportSummary> PackageInstaller::installPackage(const QString& zipPath) const
{
    if (!QFileInfo(zipPath).isFile())
        return ioError(QStringLiteral("找不到数据包 ") + zipPath);
    removeStaleTempFiles(m_paths);
    // The unpacked Access file stays inside the data root; QTemporaryFile removes it on every path, and
    // the next import or start removes it after a kill.
    QDir().mkpath(m_paths.updateDir);
    QTemporaryFile unpacked(m_paths.updateDir + QStringLiteral("ssq-XXXXXX.mde"));
    if (!unpacked.open())
        return ioError(QStringLiteral("无法在 %1 建立临时文件：%2").arg(m_paths.updateDir, unpacked.errorString()));
    claimTempFile(unpacked.handle());
    if (const auto extracted = extractEntry(zipPath, unpacked); !extracted)
        return extracted.error();
    const QString shownName =
        QFileInfo(zipPath).fileName() + QStringLiteral(" 中的 ") + QString::fromLatin1(PACKAGE_ENTRY_NAME);
    return installAccess(unpacked.fileName(), shownName);
}

common::Result<ImportSummary> PackageInstaller::installAccessFile(const QString& path) const
{
    return installAccess(path, QFileInfo(path).fileName());
}

common::Result<ImportSummary> PackageInstaller::installAccess(const QString& path, const QString& shownName) const
{
    const auto rows =
        AccessImport::readIsolated(path, shownName, m_paths.sqlDataDir, m_converter, m_converterTimeoutMs, m_stop);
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
    if (!db.exec("PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; PRAGMA temp_store=MEMORY;") ||
        !db.exec(DRAW_TABLE_SQL))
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

    removeStaleTempFiles(m_paths);
    const QString target = databaseFile();
    QTemporaryFile fresh(m_paths.sqlDataDir + QStringLiteral("ssq.db.XXXXXX.new"));
    if (!fresh.open())
        return ioError(QStringLiteral("无法在 %1 建立新的开奖数据库：%2").arg(m_paths.sqlDataDir, fresh.errorString()));
    claimTempFile(fresh.handle());
    if (const auto written = writeDatabase(fresh.fileName(), rows); !written)
        return written.error();
    if (m_stop && m_stop->load())
        return common::makeError(QStringLiteral("cancelled"), QStringLiteral("开奖数据库未替换：安装已取消"));
    if (const auto copied = copyIntoDatabase(fresh.fileName(), target, m_stop); !copied)
        return copied.error();
    return summary;
}

common::Status PackageInstaller::copyIntoDatabase(const QString& source, const QString& target,
                                                  const std::atomic<bool>* stop)
{
    const auto failed = [&](const QString& what) {
        return ioError(QStringLiteral("无法替换开奖数据库 %1：%2").arg(target, what));
    };
    common::SqliteDb from;
    if (!from.open(source, common::SqliteDb::Mode::ReadOnly))
        return failed(from.lastError());
    // The live file is never renamed over or deleted: SQLite itself writes the new pages into it, under its
    // own locks and with its own rollback journal. Opening it read-write lets SQLite roll back a journal
    // left by a killed writer first, so that journal can never be applied to pages it was not made for.
    common::SqliteDb to;
    if (!to.open(target, common::SqliteDb::Mode::ReadWriteCreate))
        return failed(to.lastError());
    QString why;
    if (backupInto(from.handle(), to.handle(), &why, stop))
        return common::Done{};
    // A file that is not a database at all (or a badly damaged one) cannot take a backup; SQLite can empty
    // it through its own pager, after which the copy starts from nothing.
    const int code = sqlite3_extended_errcode(to.handle()) & 0xff;
    if (code != SQLITE_NOTADB && code != SQLITE_CORRUPT)
        return failed(why);
    if (!resetDatabase(to.handle()) || !backupInto(from.handle(), to.handle(), &why, stop))
        return failed(why.isEmpty() ? to.lastError() : why);
    return common::Done{};
}

} // namespace draws
