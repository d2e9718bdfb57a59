#include "core/draws/NewDrawCheck.h"

#include "core/draws/DrawCheck.h"
#include "core/draws/DrawSchedule.h"
#include "core/draws/DrawStore.h"

namespace draws {

QString drawNumbersKey(const QString& reds, const QString& blue)
{
    return QString::number(redMaskOf(reds)) + u'|' + blue;
}

common::Status checkNewDraw(const FetchedDraw& draw, const NewDrawContext& context)
{
    const QString page = QStringLiteral("第%1期开奖页面").arg(draw.issue);
    const auto refuse = [&page](const char* code, const QString& why) -> common::Status {
        return common::makeError(QString::fromLatin1(code), page + why + QStringLiteral("，更新已停止"));
    };
    const auto day = [](const QDate& d) { return d.toString(u"yyyy-MM-dd"); };

    if (draw.namedIssue.isEmpty())
        return refuse("no-issue", QStringLiteral("没有写明期号"));
    if (draw.namedIssue != draw.issue)
        return refuse("issue-mismatch", QStringLiteral("写的是第%1期").arg(draw.namedIssue));
    if (!isWellFormedReds(draw.reds) || !isWellFormedBlue(draw.blue))
        return refuse("bad-numbers", QStringLiteral("的号码%1|%2无效").arg(draw.reds, draw.blue));

    const QDate date = draw.drawTime.date();
    if (QString::number(date.year()) != draw.issue.left(4))
        return refuse("year-mismatch", QStringLiteral("的开奖日期%1不在%2年").arg(day(date), draw.issue.left(4)));
    if (!schedule::isDrawDay(date))
        return refuse("not-draw-day", QStringLiteral("的开奖日期%1不是开奖日").arg(day(date)));
    if (context.previousDate.isValid() && date <= context.previousDate)
        return refuse("date-not-newer",
                      QStringLiteral("的开奖日期%1不晚于上一期（%2）").arg(day(date), day(context.previousDate)));
    if (context.previousDate.isValid() && context.previousDate.daysTo(date) > schedule::LONGEST_GAP_DAYS)
        return refuse("date-too-far", QStringLiteral("的开奖日期%1距上一期（%2）超过%3天")
                                          .arg(day(date), day(context.previousDate))
                                          .arg(schedule::LONGEST_GAP_DAYS));
    if (context.nextDate.isValid() && date >= context.nextDate)
        return refuse("date-not-before-next",
                      QStringLiteral("的开奖日期%1不早于下一期（%2）").arg(day(date), day(context.nextDate)));
    if (date > context.today)
        return refuse("date-in-future", QStringLiteral("的开奖日期%1晚于今天").arg(day(date)));
    if (context.storedNumbers.contains(drawNumbersKey(draw.reds, draw.blue)))
        return refuse("same-numbers", QStringLiteral("的号码%1|%2与已保存的一期完全相同").arg(draw.reds, draw.blue));
    return common::Done{};
}

} // namespace draws
