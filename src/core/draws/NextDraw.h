#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

#include "core/draws/DrawRecord.h"

namespace draws {

/// What a player wants to know on opening the program: which draw comes next, when sales close, and
/// whether the stored history is current. Pure: `nowCst` (a China Standard Time wall clock) comes from the
/// caller.
struct NextDraw
{
    QString newestIssue; ///< the newest stored draw; empty when there is none
    QDate newestDate;
    int missing = 0;           ///< draw days whose draw (21:15) has passed since the newest stored draw
    QString issue;             ///< the next draw's issue (counting the missing ones as held)
    QDate day;                 ///< its draw day
    qint64 secondsToClose = 0; ///< to that day's 20:00 sales close; 0 or less once sales have closed

    /// Reads `newest` (an empty record: no history) at `nowCst`.
    static NextDraw at(const DrawRecord& newest, const QDateTime& nowCst);

    bool hasHistory() const { return !newestIssue.isEmpty(); }
    bool isBehind() const { return missing > 0; }

    /// "下期 第2026097期 12月15日（周二）21:15开奖，距20:00停售还有 5小时12分" (or "…今日已停售，21:15开奖").
    QString nextText() const;
    /// The same in short for a status line: "下期第2026097期 12-15（周二）21:15开奖，距停售5小时12分".
    QString shortText() const;
    /// "数据截至第2026096期（2026-08-20）", and when behind "，已落后 3 期，请更新开奖数据".
    QString dataText() const;
    /// "基于截至第2026096期（2026-08-20）的开奖数据" with ", 落后 N 期" when behind: what a result ends at.
    QString endsAtText() const;
    /// "2天5小时12分", "5小时12分", "12分" (at least "不到1分").
    static QString durationText(qint64 seconds);
};

} // namespace draws
