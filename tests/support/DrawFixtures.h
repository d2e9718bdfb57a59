#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <memory>

#include "core/app/AppPaths.h"
#include "core/draws/DrawRecord.h"

namespace testsupport {

/// The real draw history (tests/data/ssq-draws.csv), oldest first, ids 1..n, riqi at 20:30:01.
const QList<draws::DrawRecord>& realDraws();

/// The moment tests take as "now" when they install a history: 2026-12-14 12:00 China Standard Time,
/// after the newest real draw (2026-08-20).
QDateTime installMoment();

/// A draw record from its parts; riqi is `date` ("YYYY-MM-DD") at 20:30:01.
draws::DrawRecord makeDraw(int id, const QString& issue, const QString& date, const QString& reds, const QString& blue);

/// The results page of `draw` as the lottery-results site writes it, in GB2312: its title names the
/// issue ("第2010001期"), the draw date stands between "开奖日期" and "兑奖截止日期", and the balls in
/// `<div class="ball_box01">`.
QByteArray resultsPageOf(const draws::DrawRecord& draw);

/// The path of an issue's results page on the site: "/shtml/ssq/" + its last five digits + ".shtml".
QString resultsPagePath(const QString& issue);

/// Writes SqlData/ssq.db under `paths` holding `rows` in the given order (oldest first; ids as given).
void writeDrawDatabase(const app::AppPaths& paths, const QList<draws::DrawRecord>& rows);

/// Leaves SqlData/ssq.db under `paths` as a crash in the middle of a save would: the database holding
/// `rows` with part of an unfinished change written into it, and the rollback journal beside it that
/// undoes that change (a "hot" journal).
void writeDrawDatabaseWithHotJournal(const app::AppPaths& paths, const QList<draws::DrawRecord>& rows);

/// A temporary data root with its folders built (Plan, Upadate, SqlData) and a private system folder.
struct TempDataRoot
{
    TempDataRoot();
    QTemporaryDir dir;
    QTemporaryDir systemDir;
    app::AppPaths paths;
    QString drawDatabase() const { return paths.sqlDataDir + QStringLiteral("ssq.db"); }
};

/// Shortens how long draw database connections wait for a lock, for the life of the object.
class ScopedDrawBusyTimeout
{
public:
    explicit ScopedDrawBusyTimeout(int ms);
    ~ScopedDrawBusyTimeout();
    ScopedDrawBusyTimeout(const ScopedDrawBusyTimeout&) = delete;
    ScopedDrawBusyTimeout& operator=(const ScopedDrawBusyTimeout&) = delete;

private:
    int m_previous;
};

/// Every ball from 01 to `top`, two digits each, joined with commas: what the number boxes take.
QString ballList(int top);

/// The verdict of SQLite's integrity check for the database `file` ("ok" when whole), or why it could not run.
QString integrityOf(const QString& file);

} // namespace testsupport
