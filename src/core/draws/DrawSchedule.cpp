#include "core/draws/DrawSchedule.h"

#include <algorithm>

#include "core/common/OleDateTime.h"

namespace draws::schedule {

namespace {

const QDate kFirstTuesdayDraw(2004, 8, 24);
const QTime kDrawTime(21, 15);
const QTime kSalesCloseTime(20, 0);

} // namespace

QDate firstDrawDate()
{
    return QDate(FIRST_YEAR, 2, 23);
}

bool isDrawDay(const QDate& date)
{
    if (!date.isValid() || date < firstDrawDate())
        return false;
    switch (date.dayOfWeek()) {
    case Qt::Sunday:
    case Qt::Thursday:
        return true;
    case Qt::Tuesday:
        return date >= kFirstTuesdayDraw;
    default:
        return false;
    }
}

int drawDaysBetween(const QDate& from, const QDate& to)
{
    if (!from.isValid() || !to.isValid())
        return 0;
    // Days of one weekday in [a, b]: from the first such day on, one every seven days.
    const auto weekdaysIn = [&to](const QDate& a, int weekday) -> int {
        const QDate first = a.addDays((weekday - a.dayOfWeek() + 7) % 7);
        return first > to ? 0 : static_cast<int>(first.daysTo(to) / 7) + 1;
    };
    const QDate start = std::max(from, firstDrawDate());
    if (start > to)
        return 0;
    return weekdaysIn(start, Qt::Sunday) + weekdaysIn(start, Qt::Thursday) +
           weekdaysIn(std::max(start, kFirstTuesdayDraw), Qt::Tuesday);
}

QDate nextDrawDayAfter(const QDate& date)
{
    if (!date.isValid())
        return {};
    QDate next = date < firstDrawDate() ? firstDrawDate() : date.addDays(1);
    while (!isDrawDay(next))
        next = next.addDays(1);
    return next;
}

bool isLastDrawDayOfYear(const QDate& date)
{
    return date.isValid() && nextDrawDayAfter(date).year() != date.year();
}

std::optional<QString> issueAfter(QStringView issue, const QDate& drawDate)
{
    if (issue.size() != 7 || !drawDate.isValid())
        return std::nullopt;
    for (QChar c : issue) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
    }
    if (isLastDrawDayOfYear(drawDate))
        return QString::number(drawDate.year() + 1) + QStringLiteral("001");
    const int year = issue.left(4).toInt();
    const int sequence = issue.mid(4).toInt();
    if (sequence >= 999)
        return QString::number(year + 1) + QStringLiteral("001");
    return QString::number(year) + QStringLiteral("%1").arg(sequence + 1, 3, 10, QLatin1Char('0'));
}

QDateTime drawMoment(const QDate& date)
{
    return common::chinaStandardTime(date, kDrawTime);
}

QDateTime salesClose(const QDate& date)
{
    return common::chinaStandardTime(date, kSalesCloseTime);
}

QDate upcomingDrawDay(const QDateTime& nowCst)
{
    if (!nowCst.isValid())
        return {};
    const QDate today = nowCst.date();
    if (isDrawDay(today) && nowCst.time() < kDrawTime)
        return today;
    return nextDrawDayAfter(today);
}

int drawDaysPassedSince(const QDate& newestDrawDate, const QDateTime& nowCst)
{
    if (!newestDrawDate.isValid() || !nowCst.isValid())
        return 0;
    const QDate upcoming = upcomingDrawDay(nowCst);
    int passed = 0;
    for (QDate d = nextDrawDayAfter(newestDrawDate); d.isValid() && d < upcoming; d = nextDrawDayAfter(d))
        ++passed;
    return passed;
}

} // namespace draws::schedule
