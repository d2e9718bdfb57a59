#include "support/DrawFixtures.h"

#include <stdexcept>

#include <QDate>
#include <QFile>

#include "core/common/GbkText.h"
#include "core/common/OleDateTime.h"
#include "core/common/SqliteDb.h"
#include "core/draws/DrawStore.h"
#include "support/TestEnv.h"

namespace testsupport {

QDateTime installMoment()
{
    return common::chinaStandardTime(QDate(2026, 12, 14), QTime(12, 0));
}

draws::DrawRecord makeDraw(int id, const QString& issue, const QString& date, const QString& reds, const QString& blue)
{
    draws::DrawRecord r;
    r.id = id;
    r.qihao = issue;
    r.riqi = common::toOleDate(QDateTime(QDate::fromString(date, Qt::ISODate), QTime(20, 30, 1)));
    r.hong = reds;
    r.lan = blue;
    return r;
}

const QList<draws::DrawRecord>& realDraws()
{
    static const QList<draws::DrawRecord> rows = [] {
        QList<draws::DrawRecord> out;
        QFile file(testDataDir() + QStringLiteral("/ssq-draws.csv"));
        if (!file.open(QIODevice::ReadOnly))
            throw std::runtime_error("cannot read ssq-draws.csv");
        file.readLine(); // header
        int id = 0;
        while (!file.atEnd()) {
            const QString line = QString::fromUtf8(file.readLine()).trimmed();
            if (line.isEmpty())
                continue;
            const QStringList f = line.split(u',');
            out.append(makeDraw(++id, f[0], f[1], f[2], f[3]));
        }
        return out;
    }();
    return rows;
}

QByteArray resultsPageOf(const draws::DrawRecord& draw)
{
    const QDate date = common::fromOleDate(draw.riqi).date();
    QString balls;
    for (const auto& red : draw.hong.split(u' '))
        balls += QStringLiteral("<li class=\"ball_red\">") + red + QStringLiteral("</li>");
    balls += QStringLiteral("<li class=\"ball_blue\">") + draw.lan + QStringLiteral("</li>");
    const QString html =
        QStringLiteral("<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=gb2312\">"
                       "<title>双色球第%1期开奖公告</title></head><body>\r\n"
                       "<table class=\"kj_tablelist02\"><tr><td><span class=\"cfont2\"><strong>双色球</strong> 第 "
                       "<font class=\"cfont2\"><strong>%1</strong></font> 期</span>\r\n"
                       "<span class=\"span_right\">开奖日期：%2年%3月%4日 兑奖截止日期：%5年%6月%7日</span>"
                       "</td></tr><tr><td><div class=\"ball_box01\"><ul>%8</ul></div></td></tr></table>\r\n"
                       "<p>本期销量：345,678,912元</p></body></html>")
            .arg(draw.qihao)
            .arg(date.year())
            .arg(date.month())
            .arg(date.day())
            .arg(date.addDays(60).year())
            .arg(date.addDays(60).month())
            .arg(date.addDays(60).day())
            .arg(balls);
    return common::encodeText(html, "GB2312");
}

QString resultsPagePath(const QString& issue)
{
    return QStringLiteral("/shtml/ssq/") + issue.right(5) + QStringLiteral(".shtml");
}

void writeDrawDatabase(const app::AppPaths& paths, const QList<draws::DrawRecord>& rows)
{
    const QString file = paths.sqlDataDir + QStringLiteral("ssq.db");
    QFile::remove(file);
    common::SqliteDb db;
    if (!db.open(file))
        throw std::runtime_error("cannot create ssq.db");
    db.exec(draws::DRAW_TABLE_SQL);
    common::SqliteTransaction tx(db);
    auto insert = db.prepare("INSERT INTO ssqtable (id, qihao, riqi, hong, lan) VALUES (?, ?, ?, ?, ?)");
    for (const auto& r : rows) {
        insert.reset();
        insert.bind(1, r.id).bind(2, r.qihao).bind(3, r.riqi).bind(4, r.hong).bind(5, r.lan);
        if (!insert.run())
            throw std::runtime_error("insert failed");
    }
    tx.commit();
}

void writeDrawDatabaseWithHotJournal(const app::AppPaths& paths, const QList<draws::DrawRecord>& rows)
{
    // Build the database elsewhere, change every row in a transaction with a cache so small that the
    // change spills into the file, and copy the file and its journal while the transaction is open.
    TempDataRoot scratch;
    writeDrawDatabase(scratch.paths, rows);
    const QString source = scratch.drawDatabase();
    common::SqliteDb db;
    if (!db.open(source, common::SqliteDb::Mode::ReadWrite))
        throw std::runtime_error("cannot open the scratch database");
    db.exec("PRAGMA journal_mode=DELETE; PRAGMA cache_size=2; PRAGMA cache_spill=ON");
    db.exec("BEGIN");
    if (!db.exec("UPDATE ssqtable SET hong = '33 32 31 30 29 28', lan = '16'"))
        throw std::runtime_error("cannot change the scratch database");
    const QString target = paths.sqlDataDir + QStringLiteral("ssq.db");
    QFile::remove(target);
    QFile::remove(target + QStringLiteral("-journal"));
    if (!QFile::copy(source, target) ||
        !QFile::copy(source + QStringLiteral("-journal"), target + QStringLiteral("-journal")))
        throw std::runtime_error("cannot copy the database and its journal");
    db.exec("ROLLBACK");
}

TempDataRoot::TempDataRoot()
{
    paths = app::buildPaths(dir.path(), systemDir.path());
}

QString ballList(int top)
{
    QStringList balls;
    for (int i = 1; i <= top; ++i)
        balls.append(QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0')));
    return balls.join(u',');
}

QString integrityOf(const QString& file)
{
    common::SqliteDb db;
    if (!db.open(file, common::SqliteDb::Mode::ReadWrite))
        return db.lastError();
    auto q = db.prepare("PRAGMA integrity_check");
    return q.next() ? q.columnText(0) : db.lastError();
}

ScopedDrawBusyTimeout::ScopedDrawBusyTimeout(int ms) : m_previous(draws::DrawStore::busyTimeoutMs())
{
    draws::DrawStore::setBusyTimeoutMs(ms);
}

ScopedDrawBusyTimeout::~ScopedDrawBusyTimeout()
{
    draws::DrawStore::setBusyTimeoutMs(m_previous);
}

} // namespace testsupport
