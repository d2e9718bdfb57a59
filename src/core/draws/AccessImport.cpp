#include "core/draws/AccessImport.h"

#include <array>
#include <cerrno>
#include <memory>

#include <sqlite3.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryFile>

#include "core/common/FileCheck.h"
#include "core/common/SqliteDb.h"
#include "core/draws/TempFiles.h"
#include "core/draws/DrawStore.h"

// mdbtools.h opens an extern "C" block and includes <glib.h> inside it: glib must come first.
#include <glib.h>
#include <mdbtools.h>

namespace draws {

namespace {

constexpr int kBindSize = 512;
constexpr const char* kTable = "ssqtable";

struct HandleCloser
{
    void operator()(MdbHandle* h) const { mdb_close(h); }
};
struct TableFreer
{
    void operator()(MdbTableDef* t) const { mdb_free_tabledef(t); }
};

common::Error unreadable(const QString& shownName, const QString& why)
{
    return common::makeError(QStringLiteral("access-unreadable"),
                             QStringLiteral("无法读取 Access 数据库 %1：%2").arg(shownName, why));
}

/// The table the converter hands its rows back in; seq keeps the Access file's stored order.
constexpr const char* kConvertedTableSql = "CREATE TABLE converted (seq INTEGER PRIMARY KEY, id INTEGER, qihao TEXT,"
                                           " riqi REAL, hong TEXT, lan TEXT)";
/// The converter's answer file may not grow past this (its own file-size limit stops it there).
constexpr qint64 kConvertedLimitBytes = 512LL * 1024 * 1024;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

void setLimit(int resource, rlim_t value)
{
    rlimit limit{value, value};
    setrlimit(resource, &limit);
}

/// The converter's own bounds: a runaway allocation, a loop or an endless output ends the process,
/// which the program then reports as an unreadable file.
void limitConverterResources()
{
    // AddressSanitizer reserves terabytes of address space for its shadow; an address-space limit would
    // stop it before main(), so sanitizer builds rely on the time limit alone.
    if (!kAddressSanitizer)
        setLimit(RLIMIT_AS, 1024ULL * 1024 * 1024);
    setLimit(RLIMIT_CPU, ACCESS_CONVERT_TIMEOUT_MS / 1000);
    setLimit(RLIMIT_FSIZE, static_cast<rlim_t>(kConvertedLimitBytes));
    setLimit(RLIMIT_CORE, 0);
}

common::Status writeConverted(const QString& file, const QList<DrawRecord>& rows)
{
    common::SqliteDb db;
    // The code tells a full disk ("disk-full") from the rest.
    const auto failed = [&db] { return db.error(QStringLiteral("无法写入转换结果")); };
    if (!db.open(file, common::SqliteDb::Mode::ReadWrite) ||
        !db.exec("PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF;") || !db.exec(kConvertedTableSql))
        return failed();
    common::SqliteTransaction tx(db);
    auto insert = db.prepare("INSERT INTO converted (id, qihao, riqi, hong, lan) VALUES (?, ?, ?, ?, ?)");
    if (!tx.isActive() || !insert.isValid())
        return failed();
    for (const auto& r : rows) {
        insert.reset();
        insert.bind(1, r.id).bind(2, r.qihao).bind(3, r.riqi).bind(4, r.hong).bind(5, r.lan);
        if (!insert.run())
            return failed();
    }
    if (!tx.commit())
        return failed();
    return common::Done{};
}

/// Reads the converter's answer back. The file came from a process that read untrusted input, so its
/// size, row count and column types are checked rather than assumed.
common::Result<QList<DrawRecord>> readConverted(const QString& file, const QString& shownName)
{
    const auto broken = [&] { return unreadable(shownName, QStringLiteral("转换结果无效")); };
    if (QFileInfo(file).size() > kConvertedLimitBytes)
        return broken();
    common::SqliteDb db;
    if (!db.open(file, common::SqliteDb::Mode::ReadOnly))
        return broken();
    auto q = db.prepare("SELECT id, qihao, riqi, hong, lan FROM converted ORDER BY seq");
    if (!q.isValid())
        return broken();
    QList<DrawRecord> rows;
    while (q.next()) {
        if (rows.size() >= ACCESS_ROW_LIMIT)
            return unreadable(shownName, QStringLiteral("记录超过 %1 条").arg(ACCESS_ROW_LIMIT));
        const int riqiType = q.columnType(2);
        if (q.columnType(0) != SQLITE_INTEGER || (riqiType != SQLITE_FLOAT && riqiType != SQLITE_INTEGER))
            return broken();
        rows.append(readDrawRow(q));
    }
    if (q.failed())
        return broken();
    return rows;
}

/// Column number (1-based, as mdb_bind_column counts) of `name`, or 0.
int columnNumber(MdbTableDef* table, const char* name)
{
    for (unsigned i = 0; i < table->num_cols; ++i) {
        const auto* col = static_cast<MdbColumn*>(g_ptr_array_index(table->columns, i));
        if (g_ascii_strcasecmp(col->name, name) == 0)
            return static_cast<int>(i) + 1;
    }
    return 0;
}

MdbColumn* column(MdbTableDef* table, int number)
{
    return static_cast<MdbColumn*>(g_ptr_array_index(table->columns, number - 1));
}

/// The raw bytes of a fixed-size column in the current row, or nullptr when the value is null or does
/// not lie inside the page buffer.
const unsigned char* rawValue(MdbHandle* mdb, const MdbColumn* col, int expectedLen)
{
    if (col->cur_value_len != expectedLen || col->cur_value_start < 0 ||
        col->cur_value_start + expectedLen > MDB_PGSIZE)
        return nullptr;
    return mdb->pg_buf + col->cur_value_start;
}

} // namespace

common::Result<QList<DrawRecord>> AccessImport::readFile(const QString& path, const QString& shownName)
{
    const QString name = shownName.isEmpty() ? QFileInfo(path).fileName() : shownName;
    if (!QFileInfo(path).isFile())
        return unreadable(name, QStringLiteral("文件不存在"));
    const QByteArray encoded = QFile::encodeName(path);
    std::unique_ptr<MdbHandle, HandleCloser> mdb(mdb_open(encoded.constData(), MDB_NOFLAGS));
    if (!mdb)
        return unreadable(name, QStringLiteral("不是 Access 数据库文件"));
    if (!mdb_read_catalog(mdb.get(), MDB_TABLE))
        return unreadable(name, QStringLiteral("目录无法读取"));
    std::array<char, 16> tableName{};
    std::copy_n(kTable, std::char_traits<char>::length(kTable), tableName.begin());
    std::unique_ptr<MdbTableDef, TableFreer> table(mdb_read_table_by_name(mdb.get(), tableName.data(), MDB_TABLE));
    if (!table)
        return unreadable(name, QStringLiteral("没有数据表 ssqtable"));
    if (!mdb_read_columns(table.get()))
        return unreadable(name, QStringLiteral("数据表 ssqtable 的列无法读取"));

    const int idCol = columnNumber(table.get(), "id");
    const int qihaoCol = columnNumber(table.get(), "qihao");
    const int riqiCol = columnNumber(table.get(), "riqi");
    const int hongCol = columnNumber(table.get(), "hong");
    const int lanCol = columnNumber(table.get(), "lan");
    if (!idCol || !qihaoCol || !riqiCol || !hongCol || !lanCol)
        return unreadable(name, QStringLiteral("数据表 ssqtable 缺少 id、qihao、riqi、hong 或 lan 列"));
    const int idType = column(table.get(), idCol)->col_type;
    const int riqiType = column(table.get(), riqiCol)->col_type;
    if ((idType != MDB_LONGINT && idType != MDB_INT) || (riqiType != MDB_DATETIME && riqiType != MDB_DOUBLE))
        return unreadable(name, QStringLiteral("数据表 ssqtable 的 id 或 riqi 列类型不符"));

    // Text columns go through libmdb's bound buffers (UTF-8); id and riqi are read raw from the row.
    mdb_set_bind_size(mdb.get(), kBindSize);
    std::array<char, kBindSize> qihao{}, hong{}, lan{};
    mdb_bind_column(table.get(), qihaoCol, qihao.data(), nullptr);
    mdb_bind_column(table.get(), hongCol, hong.data(), nullptr);
    mdb_bind_column(table.get(), lanCol, lan.data(), nullptr);
    const MdbColumn* id = column(table.get(), idCol);
    const MdbColumn* riqi = column(table.get(), riqiCol);
    const int idLen = idType == MDB_LONGINT ? 4 : 2;

    // The row count is the file's own claim: it bounds nothing and is only compared at the end.
    QList<DrawRecord> rows;
    mdb_rewind_table(table.get());
    while (mdb_fetch_row(table.get())) {
        const unsigned char* idBytes = rawValue(mdb.get(), id, idLen);
        const unsigned char* riqiBytes = rawValue(mdb.get(), riqi, 8);
        const QString place = QStringLiteral("第 %1 条记录").arg(rows.size() + 1);
        if (!idBytes)
            return unreadable(name, place + QStringLiteral("没有 id"));
        if (!riqiBytes)
            return unreadable(name, place + QStringLiteral("没有日期"));
        DrawRecord r;
        r.id = idLen == 4 ? static_cast<int>(mdb_get_int32(const_cast<unsigned char*>(idBytes), 0))
                          : mdb_get_int16(const_cast<unsigned char*>(idBytes), 0);
        r.riqi = mdb_get_double(const_cast<unsigned char*>(riqiBytes), 0);
        r.qihao = QString::fromUtf8(qihao.data());
        r.hong = QString::fromUtf8(hong.data());
        r.lan = QString::fromUtf8(lan.data());
        rows.append(std::move(r));
        if (rows.size() > ACCESS_ROW_LIMIT)
            return unreadable(name, QStringLiteral("记录超过 %1 条").arg(ACCESS_ROW_LIMIT));
    }
    // libmdb stops quietly at a page it cannot read; a short count means the file was cut off.
    if (rows.size() < static_cast<qsizetype>(table->num_rows))
        return unreadable(name,
                          QStringLiteral("只读到 %1 条记录，数据表声明 %2 条").arg(rows.size()).arg(table->num_rows));
    return rows;
}

common::Result<QList<DrawRecord>> AccessImport::readIsolated(const QString& path, const QString& shownName,
                                                             const QString& workDir, const QString& program,
                                                             int timeoutMs, const std::atomic<bool>* stop)
{
    const QString name = shownName.isEmpty() ? QFileInfo(path).fileName() : shownName;
    if (!QFileInfo(path).isFile())
        return unreadable(name, QStringLiteral("文件不存在"));
    QTemporaryFile output(workDir + QStringLiteral("ssq.db.XXXXXX.new"));
    if (!output.open())
        return common::makeError(QStringLiteral("io"),
                                 QStringLiteral("无法在 %1 建立临时文件：%2").arg(workDir, output.errorString()));
    claimTempFile(output.handle());

    QProcess child;
    child.setProgram(program);
    child.setArguments({path, output.fileName(), name});
    child.setStandardInputFile(QProcess::nullDevice());
    // libmdb writes warnings on stderr; the user sees the reason, not the library's chatter.
    child.setStandardErrorFile(QProcess::nullDevice());
    child.start();
    if (!child.waitForStarted())
        return unreadable(name, QStringLiteral("无法启动转换程序 %1").arg(program));
    // Waited for in short slices, so a stop is seen at once.
    QElapsedTimer waited;
    waited.start();
    constexpr int kSliceMs = 20;
    while (!child.waitForFinished(kSliceMs)) {
        const bool stopped = stop && stop->load();
        if (!stopped && waited.elapsed() < timeoutMs && child.state() != QProcess::NotRunning)
            continue;
        if (child.state() == QProcess::NotRunning)
            break;
        child.kill();
        child.waitForFinished(-1);
        if (stopped)
            return common::makeError(QStringLiteral("cancelled"), QStringLiteral("读取 %1 已取消").arg(name));
        return unreadable(name, QStringLiteral("读取超时，文件可能已损坏"));
    }
    if (child.exitStatus() != QProcess::NormalExit)
        return unreadable(name, QStringLiteral("文件已损坏，读取中止"));
    if (child.exitCode() == 1) {
        const QString said = QString::fromUtf8(child.readAllStandardOutput().left(4096)).trimmed();
        return common::makeError(QStringLiteral("access-unreadable"),
                                 said.isEmpty() ? unreadable(name, QStringLiteral("读取失败")).message : said);
    }
    if (child.exitCode() == CONVERTER_DISK_FULL) {
        const QString said = QString::fromUtf8(child.readAllStandardOutput().left(4096)).trimmed();
        return common::makeError(QStringLiteral("disk-full"),
                                 said.isEmpty() ? common::writeFailureText(ENOSPC, workDir) : said);
    }
    if (child.exitCode() != 0)
        return unreadable(name, QStringLiteral("转换程序失败（退出码 %1）").arg(child.exitCode()));
    return readConverted(output.fileName(), name);
}

QString AccessImport::defaultConverter()
{
    const QString fromEnvironment =
        QProcessEnvironment::systemEnvironment().value(QStringLiteral("YAOLAN_ACCESS_CONVERTER"));
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    return QCoreApplication::applicationDirPath() + u'/' + QString::fromLatin1(ACCESS_CONVERTER_NAME);
}

int AccessImport::runConverter(const QStringList& arguments, int messageFd)
{
    if (arguments.size() != 3)
        return 2;
    limitConverterResources();
    const auto say = [messageFd](const QString& message) {
        const QByteArray bytes = message.toUtf8() + '\n';
        return ::write(messageFd, bytes.constData(), static_cast<size_t>(bytes.size())) == bytes.size();
    };
    const auto rows = readFile(arguments[0], arguments[2]);
    if (!rows) {
        say(rows.error().message);
        return 1;
    }
    if (const auto written = writeConverted(arguments[1], *rows); !written) {
        // A full disk is the data folder's fault, not the user's file's.
        if (written.error().code == QStringLiteral("disk-full")) {
            say(written.error().message);
            return CONVERTER_DISK_FULL;
        }
        say(unreadable(arguments[2], written.error().message).message);
        return 1;
    }
    return 0;
}

} // namespace draws
