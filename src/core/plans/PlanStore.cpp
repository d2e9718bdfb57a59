#include "core/plans/PlanStore.h"

#include <optional>
#include <sqlite3.h>

#include "core/common/FileCheck.h"
#include "core/common/OleDateTime.h"

namespace plans {

namespace {

constexpr int AUTO_VACUUM_INCREMENTAL = 2;

/// The row key of a decimal id text; -1 (no row) when it is not one.
qint64 parseId(const QString& id)
{
    bool ok = false;
    const qint64 value = id.trimmed().toLongLong(&ok);
    return ok ? value : -1;
}

/// A plan time normalised to the store format; an unreadable text becomes the zero date-time.
QString normalisedTime(const QString& ptime)
{
    const auto t = common::parseDateTimeText(ptime);
    return formatStoreTime(t ? *t : common::zeroDateTime());
}

} // namespace

QString formatStoreTime(const QDateTime& t)
{
    return common::formatStoreTime(t);
}

QString PlanListRow::comboText() const
{
    return pname + u'|' + ptime + u'|' + pqhao + u'期';
}

PlanStore::PlanStore(app::AppPaths paths, const QDateTime& now, int busyTimeoutMs)
    : m_paths(std::move(paths)), m_databaseFile(m_paths.planDir + QStringLiteral("plan.db")),
      m_busyTimeoutMs(busyTimeoutMs)
{
    m_openStatus = openFile(now);
}

common::Status PlanStore::openFile(const QDateTime& now)
{
    // SQLite would follow a link and write into whatever it points at, or fail on a folder or a FIFO.
    if (auto refused = common::checkDatabasePath(m_databaseFile, QStringLiteral("方案数据库")))
        return *refused;
    // The user's bytes are kept: a file that is not a database goes aside, and a new one takes its place.
    if (common::holdsOtherThanDatabase(m_databaseFile)) {
        const auto moved = common::moveDamagedAside(m_databaseFile, now);
        if (!moved)
            return moved.error();
        m_movedAside = *moved;
    }
    if (!m_db.open(m_databaseFile, common::SqliteDb::Mode::ReadWriteCreate, m_busyTimeoutMs))
        return m_db.error(QStringLiteral("打开方案库失败"));
    auto ensured = ensureTables(now);
    const int code = m_db.lastErrorCode() & 0xff;
    if (ensured || !m_movedAside.isEmpty() || (code != SQLITE_NOTADB && code != SQLITE_CORRUPT))
        return ensured;
    // A database too damaged to read its catalogue is kept aside as it is, like a file that is none.
    m_db.close();
    const auto moved = common::moveDamagedAside(m_databaseFile, now);
    if (!moved)
        return moved.error();
    m_movedAside = *moved;
    if (!m_db.open(m_databaseFile, common::SqliteDb::Mode::ReadWriteCreate, m_busyTimeoutMs))
        return m_db.error(QStringLiteral("打开方案库失败"));
    return ensureTables(now);
}

common::Result<bool> PlanStore::tableExists(const char* name)
{
    auto q = m_db.prepare("SELECT count(*) FROM sqlite_master WHERE name LIKE ? AND type IN ('table', 'view')");
    q.bind(1, QByteArray(name));
    // A catalogue that cannot be read is an error, never "absent": creating over a file we cannot read must
    // not happen.
    if (!q.next())
        return q.error(QStringLiteral("读取方案库目录失败"));
    return q.columnInt(0) > 0;
}

common::Status PlanStore::ensureTables(const QDateTime& now)
{
    if (!m_db.isOpen())
        return m_db.error(QStringLiteral("打开方案库失败"));
    const auto hasPlans = tableExists("planTable");
    if (!hasPlans)
        return hasPlans.error();
    const auto hasSystem = tableExists("sysTable");
    if (!hasSystem)
        return hasSystem.error();
    // Only a file without tables takes this: deleted plans then give their space back (reclaimSpace).
    if (!*hasPlans && !*hasSystem)
        m_db.exec("PRAGMA auto_vacuum = INCREMENTAL");
    if (!*hasPlans && !m_db.exec("CREATE TABLE planTable (id INTEGER PRIMARY KEY, pname TEXT(40), ptime TEXT, "
                                 "pqhao TEXT(7), pfs INTEGER, presult TEXT)"))
        return m_db.error(QStringLiteral("建立方案表失败"));
    if (!*hasSystem) {
        if (!m_db.exec("CREATE TABLE sysTable (updatetime TEXT, opentime TEXT)"))
            return m_db.error(QStringLiteral("建立系统表失败"));
        return insertSystemRow(now.addDays(-8), now);
    }
    return common::Done{};
}

common::Status PlanStore::runWrite(common::SqliteStatement statement, const QString& what)
{
    if (!statement.isValid())
        return statement.error(what);
    common::SqliteTransaction tx(m_db);
    if (!tx.isActive())
        return tx.error(what);
    if (!statement.run())
        return statement.error(what);
    if (!tx.commit())
        return tx.error(what);
    return common::Done{};
}

common::Status PlanStore::setUpdateTime(const QDateTime& t)
{
    auto s = m_db.prepare("UPDATE sysTable SET updatetime = ?");
    s.bind(1, formatStoreTime(t));
    return runWrite(std::move(s), QStringLiteral("写入更新时间失败"));
}

common::Status PlanStore::setOpenTime(const QDateTime& t)
{
    auto s = m_db.prepare("UPDATE sysTable SET opentime = ?");
    s.bind(1, formatStoreTime(t));
    return runWrite(std::move(s), QStringLiteral("写入打开时间失败"));
}

common::Status PlanStore::insertSystemRow(const QDateTime& updateTime, const QDateTime& openTime)
{
    auto s = m_db.prepare("INSERT INTO sysTable (updatetime, opentime) VALUES (?, ?)");
    s.bind(1, formatStoreTime(updateTime)).bind(2, formatStoreTime(openTime));
    return runWrite(std::move(s), QStringLiteral("写入系统表失败"));
}

QDateTime PlanStore::updateTime() const
{
    return common::zeroDateTime();
}

namespace {

const QString& saveFailed()
{
    static const QString text = QStringLiteral("保存方案失败");
    return text;
}

common::Error incompleteResult()
{
    return common::makeError(QStringLiteral("incomplete"), saveFailed() + QStringLiteral("：方案内容没有完整写入"));
}

} // namespace

common::Status PlanStore::insertPlan(const PlanRecord& plan)
{
    auto s = m_db.prepare("INSERT INTO planTable (pname, ptime, pqhao, pfs, presult) VALUES (?, ?, ?, ?, ?)");
    s.bind(1, plan.pname)
        .bind(2, normalisedTime(plan.ptime))
        .bind(3, plan.pqhao)
        .bind(4, plan.pfs)
        .bind(5, plan.presult);
    return runWrite(std::move(s), saveFailed());
}

common::Status PlanStore::insertPlanStreamed(const PlanRecord& plan, qint64 resultBytes,
                                             const std::function<bool(const ChunkWriter& write)>& writeResult)
{
    sqlite3* db = m_db.handle();
    if (!db)
        return m_db.error(saveFailed());
    if (resultBytes < 0 || resultBytes > sqlite3_limit(db, SQLITE_LIMIT_LENGTH, -1))
        return common::makeError(QStringLiteral("too-large"),
                                 saveFailed() +
                                     QStringLiteral("：方案内容有 %1 字节，超出数据库所能容纳").arg(resultBytes));

    if (resultBytes <= m_textLimitBytes) {
        // Small enough to hold: gathered and stored as the TEXT the column declares.
        QByteArray text;
        text.reserve(static_cast<qsizetype>(resultBytes));
        const bool written = writeResult([&](const char* data, qsizetype size) {
            if (size < 0 || text.size() + size > resultBytes)
                return false;
            text.append(data, size);
            return true;
        });
        if (!written || text.size() != resultBytes)
            return incompleteResult();
        auto s = m_db.prepare("INSERT INTO planTable (pname, ptime, pqhao, pfs, presult) VALUES (?, ?, ?, ?, ?)");
        s.bind(1, plan.pname).bind(2, normalisedTime(plan.ptime)).bind(3, plan.pqhao).bind(4, plan.pfs).bind(5, text);
        return runWrite(std::move(s), saveFailed());
    }

    // Too large to hold comfortably: written in place as a BLOB, which every reader takes as text too.
    common::SqliteTransaction tx(m_db);
    if (!tx.isActive())
        return tx.error(saveFailed());
    auto s = m_db.prepare("INSERT INTO planTable (pname, ptime, pqhao, pfs, presult) VALUES (?, ?, ?, ?, zeroblob(?))");
    s.bind(1, plan.pname).bind(2, normalisedTime(plan.ptime)).bind(3, plan.pqhao).bind(4, plan.pfs);
    s.bind(5, resultBytes);
    if (!s.isValid() || !s.run())
        return s.error(saveFailed());
    const qint64 rowId = m_db.lastInsertRowId();

    sqlite3_blob* blob = nullptr;
    if (sqlite3_blob_open(db, "main", "planTable", "presult", rowId, 1, &blob) != SQLITE_OK) {
        const auto error = m_db.error(saveFailed());
        sqlite3_blob_close(blob);
        return error;
    }
    qint64 offset = 0;
    std::optional<common::Error> writeError;
    const bool handed = writeResult([&](const char* data, qsizetype size) {
        if (size < 0 || offset + size > resultBytes)
            return false;
        if (size > 0 && sqlite3_blob_write(blob, data, static_cast<int>(size), static_cast<int>(offset)) != SQLITE_OK) {
            writeError = m_db.error(saveFailed());
            return false;
        }
        offset += size;
        return true;
    });
    if (sqlite3_blob_close(blob) != SQLITE_OK && !writeError)
        writeError = m_db.error(saveFailed());
    if (writeError)
        return *writeError;
    if (!handed || offset != resultBytes)
        return incompleteResult();
    if (!tx.commit())
        return tx.error(saveFailed());
    return common::Done{};
}

common::Status PlanStore::updatePlan(const PlanRecord& plan)
{
    auto s = m_db.prepare("UPDATE planTable SET pname = ?, ptime = ?, pqhao = ?, pfs = ?, presult = ? WHERE id = ?");
    s.bind(1, plan.pname)
        .bind(2, normalisedTime(plan.ptime))
        .bind(3, plan.pqhao)
        .bind(4, plan.pfs)
        .bind(5, plan.presult);
    s.bind(6, plan.id);
    return runWrite(std::move(s), QStringLiteral("修改方案失败"));
}

void PlanStore::setStopCheck(std::function<bool()> stop)
{
    m_stop = std::make_unique<std::function<bool()>>(std::move(stop));
    sqlite3_progress_handler(
        m_db.handle(), 1000, [](void* check) { return (*static_cast<std::function<bool()>*>(check))() ? 1 : 0; },
        m_stop.get());
}

common::Status PlanStore::stoppedOr(common::Status status) const
{
    if (!status && m_stop && (*m_stop)())
        return common::makeError(QStringLiteral("stopped"), QStringLiteral("操作已停止"));
    return status;
}

common::Status PlanStore::deletePlan(const QString& id)
{
    auto s = m_db.prepare("DELETE FROM planTable WHERE id = ?");
    s.bind(1, parseId(id));
    auto done = runWrite(std::move(s), QStringLiteral("删除方案失败"));
    if (done)
        reclaimSpace(false);
    return stoppedOr(std::move(done));
}

common::Status PlanStore::deleteAllPlans()
{
    auto done = runWrite(m_db.prepare("DELETE FROM planTable"), QStringLiteral("清空方案失败"));
    if (done)
        reclaimSpace(true);
    return stoppedOr(std::move(done));
}

void PlanStore::reclaimSpace(bool cleared)
{
    // A plan can hold hundreds of MB; the pages it leaves free go back to the file system. A file made with
    // incremental auto-vacuum gives them back at once; an older one is rebuilt once it was cleared (and
    // takes incremental auto-vacuum on the way). Failing here (another connection reading) loses nothing.
    auto mode = m_db.prepare("PRAGMA auto_vacuum");
    const int autoVacuum = mode.next() ? mode.columnInt(0) : -1;
    mode = {};
    if (autoVacuum == AUTO_VACUUM_INCREMENTAL) {
        auto vacuum = m_db.prepare("PRAGMA incremental_vacuum");
        while (vacuum.next()) {
        }
    } else if (cleared) {
        m_db.exec("PRAGMA auto_vacuum = INCREMENTAL");
        m_db.exec("VACUUM");
    }
}

namespace {

const QString& readFailed()
{
    static const QString text = QStringLiteral("读取方案失败");
    return text;
}

common::Error planNotFound(const QString& id)
{
    return common::notFoundError(QStringLiteral("没有编号为 %1 的方案").arg(id));
}

} // namespace

common::Result<QString> PlanStore::planResult(const QString& id)
{
    auto q = m_db.prepare("SELECT presult FROM planTable WHERE id = ?");
    q.bind(1, parseId(id));
    if (!q.next())
        return q.failed() ? q.error(readFailed()) : planNotFound(id);
    const QString result = q.columnText(0);
    if (q.next())
        return planNotFound(id);
    if (q.failed())
        return q.error(readFailed());
    return result;
}

namespace {

/// A read handle on one presult (RAII).
class ResultBlob
{
public:
    ResultBlob(sqlite3* db, qint64 rowId)
    {
        if (db && rowId > 0 && sqlite3_blob_open(db, "main", "planTable", "presult", rowId, 0, &m_blob) != SQLITE_OK) {
            sqlite3_blob_close(m_blob);
            m_blob = nullptr;
        }
    }
    ~ResultBlob() { sqlite3_blob_close(m_blob); }
    ResultBlob(const ResultBlob&) = delete;
    ResultBlob& operator=(const ResultBlob&) = delete;

    bool isOpen() const { return m_blob != nullptr; }
    qint64 size() const { return m_blob ? sqlite3_blob_bytes(m_blob) : -1; }
    bool read(char* into, int size, qint64 offset)
    {
        return sqlite3_blob_read(m_blob, into, size, static_cast<int>(offset)) == SQLITE_OK;
    }

private:
    sqlite3_blob* m_blob = nullptr;
};

} // namespace

common::Result<qint64> PlanStore::planResultBytes(const QString& id)
{
    // A NULL or numeric presult cannot be opened as a blob: it is short, so it is measured as text.
    ResultBlob blob(m_db.handle(), parseId(id));
    if (blob.isOpen())
        return blob.size();
    auto text = planResult(id);
    if (!text)
        return text.error();
    return static_cast<qint64>(text->toUtf8().size());
}

common::Status PlanStore::readPlanResult(const QString& id, const ChunkReader& read, qsizetype chunkBytes)
{
    const auto stopped = [] { return common::makeError(QStringLiteral("stopped"), QStringLiteral("读取方案已停止")); };
    ResultBlob blob(m_db.handle(), parseId(id));
    if (!blob.isOpen()) {
        const auto text = planResult(id);
        if (!text)
            return text.error();
        const QByteArray bytes = text->toUtf8();
        if (!read(bytes.constData(), bytes.size()))
            return stopped();
        return common::Done{};
    }
    const qint64 total = blob.size();
    QByteArray buffer(static_cast<qsizetype>(qMin<qint64>(qMax<qsizetype>(chunkBytes, 1), qMax<qint64>(total, 1))),
                      Qt::Uninitialized);
    for (qint64 offset = 0; offset < total;) {
        const int size = static_cast<int>(qMin<qint64>(buffer.size(), total - offset));
        if (!blob.read(buffer.data(), size, offset))
            return m_db.error(readFailed());
        if (!read(buffer.constData(), size))
            return stopped();
        offset += size;
    }
    return common::Done{};
}

common::Result<qint64> PlanStore::planBetCount(const QString& id)
{
    qint64 bets = 0;
    bool lineHasBar = false;
    const auto read = readPlanResult(id, [&](const char* data, qsizetype size) {
        for (const char* p = data; p < data + size; ++p) {
            if (*p == '|') {
                lineHasBar = true;
            } else if (*p == '\n') {
                bets += lineHasBar ? 1 : 0;
                lineHasBar = false;
            }
        }
        return true;
    });
    if (!read)
        return read.error();
    return bets + (lineHasBar ? 1 : 0);
}

common::Result<PlanStore::ResultHead> PlanStore::planResultHead(const QString& id, qint64 maxBytes)
{
    const auto total = planResultBytes(id);
    if (!total)
        return total.error();
    ResultHead head;
    head.totalBytes = *total;
    QByteArray bytes;
    const qint64 limit = qMax<qint64>(maxBytes, 0);
    const auto read = readPlanResult(
        id,
        [&](const char* data, qsizetype size) {
            bytes.append(data, static_cast<qsizetype>(qMin<qint64>(size, limit - bytes.size())));
            return bytes.size() < limit;
        },
        static_cast<qsizetype>(qMin<qint64>(qMax<qint64>(limit, 1), 1024 * 1024)));
    // Stopping once the head is full is the point; any other failure is the reader's.
    if (!read && read.error().code != QStringLiteral("stopped"))
        return read.error();
    head.complete = bytes.size() >= head.totalBytes;
    if (!head.complete) {
        // Whole lines only, so no character is cut in two.
        const qsizetype lastLineEnd = bytes.lastIndexOf('\n');
        bytes.truncate(lastLineEnd < 0 ? 0 : lastLineEnd + 1);
    }
    head.text = QString::fromUtf8(bytes);
    return head;
}

common::Result<PlanRecord> PlanStore::planById(const QString& id)
{
    auto q = m_db.prepare("SELECT id, pname, ptime, pqhao, pfs, presult FROM planTable WHERE id = ?");
    q.bind(1, parseId(id));
    if (!q.next())
        return q.failed() ? q.error(readFailed()) : planNotFound(id);
    PlanRecord r;
    r.id = q.columnInt64(0);
    r.pname = q.columnText(1);
    r.ptime = q.columnText(2);
    r.pqhao = q.columnText(3);
    r.pfs = q.columnInt(4);
    r.presult = q.columnText(5);
    if (q.next())
        return planNotFound(id);
    if (q.failed())
        return q.error(readFailed());
    return r;
}

common::Result<QList<PlanListRow>> PlanStore::planRows()
{
    QList<PlanListRow> rows;
    auto q = m_db.prepare("SELECT id, pname, ptime, pqhao FROM planTable ORDER BY id DESC");
    while (q.next())
        rows.append({q.columnInt64(0), q.columnText(1), q.columnText(2), q.columnText(3)});
    if (q.failed())
        return q.error(QStringLiteral("读取方案列表失败"));
    return rows;
}

} // namespace plans
