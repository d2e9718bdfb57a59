#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>

#include "core/app/AppPaths.h"
#include "core/common/SqliteDb.h"

namespace plans {

/// One saved plan.
struct PlanRecord
{
    qint64 id = 0;
    QString pname;   ///< "针对" + issue + "期预测方案"
    QString ptime;   ///< time of saving, store format "2014-3-7-9:5:0"
    QString pqhao;   ///< the issue the plan is for
    int pfs = 0;     ///< the casting method (1..5)
    QString presult; ///< the bets text

    bool operator==(const PlanRecord&) const = default;
};

/// One row of the plan list: what the plans page's list and the prize page's combo box show.
struct PlanListRow
{
    qint64 id = 0;
    QString pname;
    QString ptime;
    QString pqhao;

    /// The combo box text: pname + "|" + ptime + "|" + pqhao + "期".
    QString comboText() const;
};

/// The plan database Plan/plan.db (SQLite): tables planTable and sysTable. Every value reaches SQL through
/// bound parameters; every write runs in its own transaction. A file that cannot be opened or is not a
/// database makes writes answer false and reads answer empty; nothing in it is overwritten.
class PlanStore
{
public:
    /// Opens (creating when missing) planDir + "plan.db" with a 15 s busy timeout and ensures both tables;
    /// `now` dates the sysTable row when that table is created. Tests may shorten the busy timeout.
    PlanStore(app::AppPaths paths, const QDateTime& now, int busyTimeoutMs = 15000);

    const app::AppPaths& paths() const { return m_paths; }
    const QString& databaseFile() const { return m_databaseFile; }
    bool isOpen() const { return m_db.isOpen(); }

    /// Creates planTable and sysTable when missing; only a newly created sysTable gets its row
    /// (updatetime = now - 8 days, opentime = now).
    void ensureTables(const QDateTime& now);

    bool setUpdateTime(const QDateTime& t);
    bool setOpenTime(const QDateTime& t);
    bool insertSystemRow(const QDateTime& updateTime, const QDateTime& openTime);

    /// The zero date-time 1899-12-30 00:00:00: the stored row is written but never read back.
    QDateTime updateTime() const;

    /// ptime is read as a date-time and written again in the store format.
    bool insertPlan(const PlanRecord& plan);

    /// Hands the writer one piece of UTF-8 text at a time; false from it means the write failed.
    using ChunkWriter = std::function<bool(const char* data, qsizetype size)>;
    /// Like insertPlan, but presult (plan.presult is ignored) is streamed in: `writeResult` must hand
    /// exactly `resultBytes` bytes of UTF-8 to the writer it gets, in order, and return true. Up to
    /// textLimitBytes() the text is gathered and stored as TEXT; a larger one is stored as a BLOB written in
    /// place, so memory stays bounded whatever its size (every reader takes it as text). All or nothing: any
    /// failure (a short or long result included) stores nothing.
    bool insertPlanStreamed(const PlanRecord& plan, qint64 resultBytes,
                            const std::function<bool(const ChunkWriter& write)>& writeResult);
    bool updatePlan(const PlanRecord& plan);
    /// `id` is the decimal text of the row key; anything else matches no row. The space the plan took goes
    /// back to the file system when the file was made with incremental auto-vacuum (every new file is).
    bool deletePlan(const QString& id);
    /// Deletes every plan and gives the space back; an older file without auto-vacuum is rebuilt for it.
    bool deleteAllPlans();

    /// The largest presult insertPlanStreamed gathers in memory to store as TEXT.
    static constexpr qint64 TEXT_LIMIT_BYTES = 64 * 1024 * 1024;
    qint64 textLimitBytes() const { return m_textLimitBytes; }
    /// Tests lower it to see the BLOB form without writing 64 MB.
    void setTextLimitBytes(qint64 bytes) { m_textLimitBytes = bytes; }

    /// presult of the plan with this id; empty unless exactly one row matches.
    QString planResult(const QString& id);
    /// Size in UTF-8 bytes of the presult of the plan with this id; -1 unless exactly one row matches.
    qint64 planResultBytes(const QString& id);
    /// Hands the presult of the plan with this id to `read` in pieces of at most `chunkBytes` UTF-8 bytes,
    /// in order, without holding the whole text (a plan can hold hundreds of MB). Stops when `read` answers
    /// false. False when no single row matches, reading fails or `read` stopped it.
    using ChunkReader = std::function<bool(const char* data, qsizetype size)>;
    bool readPlanResult(const QString& id, const ChunkReader& read, qsizetype chunkBytes = 1024 * 1024);

    /// The start of a presult: at most `maxBytes` UTF-8 bytes, cut after the last whole line that fits.
    struct ResultHead
    {
        QString text;
        qint64 totalBytes = -1; ///< the size of the whole presult; -1 when no single row matches
        bool complete = false;  ///< `text` is the whole presult
    };
    ResultHead planResultHead(const QString& id, qint64 maxBytes);

    /// The plan with this id; an empty record (id 0, pfs 0) unless exactly one row matches.
    PlanRecord planById(const QString& id);

    /// id, pname, ptime, pqhao of every plan, newest (largest id) first.
    QList<PlanListRow> planRows();

    /// Id of the last inserted plan on this connection.
    qint64 lastInsertId() const { return m_db.lastInsertRowId(); }

private:
    bool tableExists(const char* name);
    /// Runs one prepared write inside BEGIN / COMMIT, rolling back when it fails.
    bool runWrite(common::SqliteStatement statement);
    /// Gives free pages back after a delete (`cleared`: after deleting every plan).
    void reclaimSpace(bool cleared);

    app::AppPaths m_paths;
    QString m_databaseFile;
    common::SqliteDb m_db;
    qint64 m_textLimitBytes = TEXT_LIMIT_BYTES;
};

/// The store format of a date-time, "2014-3-7-9:5:0".
QString formatStoreTime(const QDateTime& t);

} // namespace plans
