#include "core/draws/NextDraw.h"

#include "core/common/OleDateTime.h"
#include "core/draws/DrawSchedule.h"

namespace draws {

using namespace Qt::Literals::StringLiterals;

namespace {

/// The wall clock read as UTC, so two wall clocks subtract whatever zone the caller's clock carries.
QDateTime wall(const QDate& date, const QTime& time)
{
    return QDateTime(date, time, Qt::UTC);
}

QString weekdayText(const QDate& day)
{
    static const char16_t* const names[] = {u"一", u"二", u"三", u"四", u"五", u"六", u"日"};
    return u"周" + QString::fromUtf16(names[day.dayOfWeek() - 1]);
}

} // namespace

NextDraw NextDraw::at(const DrawRecord& newest, const QDateTime& nowCst)
{
    NextDraw n;
    n.day = schedule::upcomingDrawDay(nowCst);
    const QDateTime now = wall(nowCst.date(), nowCst.time());
    n.secondsToClose = now.secsTo(wall(n.day, schedule::salesClose(n.day).time()));
    if (newest.qihao.isEmpty())
        return n;
    n.newestIssue = newest.qihao;
    n.newestDate = common::fromOleDate(newest.riqi).date();
    n.missing = schedule::drawDaysPassedSince(n.newestDate, nowCst);
    // Every draw day up to the coming one is taken as held, the year's change included.
    QString issue = n.newestIssue;
    QDate date = n.newestDate;
    while (date.isValid() && date < n.day) {
        const auto next = schedule::issueAfter(issue, date);
        if (!next)
            return n;
        issue = *next;
        date = schedule::nextDrawDayAfter(date);
    }
    n.issue = date == n.day ? issue : QString();
    return n;
}

QString NextDraw::durationText(qint64 seconds)
{
    const qint64 minutes = seconds / 60;
    if (minutes < 1)
        return QStringLiteral("不到1分");
    const qint64 days = minutes / (24 * 60);
    const qint64 hours = minutes / 60 % 24;
    QString out;
    if (days > 0)
        out += QString::number(days) + u"天";
    if (days > 0 || hours > 0)
        out += QString::number(hours) + u"小时";
    return out + QString::number(minutes % 60) + u"分";
}

QString NextDraw::nextText() const
{
    if (!day.isValid())
        return {};
    const QString which = issue.isEmpty() ? QStringLiteral("下期") : QString(u"下期 第" + issue + u"期");
    const QString when =
        QStringLiteral("%1月%2日（%3）21:15开奖").arg(day.month()).arg(day.day()).arg(weekdayText(day));
    if (secondsToClose <= 0)
        return which + u' ' + when + u"，今日20:00已停售";
    return which + u' ' + when + u"，距20:00停售还有" + durationText(secondsToClose);
}

QString NextDraw::shortText() const
{
    if (!day.isValid())
        return {};
    const QString which = issue.isEmpty() ? QStringLiteral("下期") : QString(u"下期第" + issue + u"期");
    const QString when = day.toString(u"MM-dd") + u"（" + weekdayText(day) + u"）21:15开奖";
    return which + u' ' + when + u"，" +
           (secondsToClose <= 0 ? u"已停售"_s : QString(u"距停售" + durationText(secondsToClose)));
}

QString NextDraw::dataText() const
{
    if (!hasHistory())
        return QStringLiteral("还没有开奖数据");
    QString out = u"数据截至第" + newestIssue + u"期（" + newestDate.toString(u"yyyy-MM-dd") + u"）";
    if (isBehind())
        out += u"，已落后" + QString::number(missing) + u"期，请更新开奖数据";
    return out;
}

QString NextDraw::endsAtText() const
{
    if (!hasHistory())
        return QStringLiteral("还没有开奖数据");
    QString out = u"基于截至第" + newestIssue + u"期（" + newestDate.toString(u"yyyy-MM-dd") + u"）的开奖数据";
    if (isBehind())
        out += u"，落后" + QString::number(missing) + u"期";
    return out;
}

} // namespace draws
