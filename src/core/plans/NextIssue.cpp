#include "core/plans/NextIssue.h"

using namespace Qt::Literals::StringLiterals;

namespace plans {

namespace {

bool isDrawDay(const QDate& date)
{
    const int weekday = date.dayOfWeek();
    return weekday == Qt::Sunday || weekday == Qt::Tuesday || weekday == Qt::Thursday;
}

} // namespace

QDate upcomingDrawDate(const QDateTime& now)
{
    if (!now.isValid())
        return {};
    const QDate today = now.date();
    if (isDrawDay(today) && now.time() < QTime(21, 30))
        return today;
    QDate next = today.addDays(1);
    while (!isDrawDay(next))
        next = next.addDays(1);
    return next;
}

QDate nextDrawDate(const QDate& drawDate)
{
    if (!drawDate.isValid())
        return {};
    switch (drawDate.dayOfWeek()) {
    case Qt::Sunday:
    case Qt::Tuesday:
        return drawDate.addDays(2);
    case Qt::Thursday:
        return drawDate.addDays(3);
    default:
        break;
    }
    QDate next = drawDate.addDays(1);
    while (next.dayOfWeek() != Qt::Sunday && next.dayOfWeek() != Qt::Tuesday && next.dayOfWeek() != Qt::Thursday)
        next = next.addDays(1);
    return next;
}

std::optional<QString> nextIssueAfter(const QString& latestIssue, const QDate& drawDate)
{
    if (latestIssue.size() != 7 || !drawDate.isValid())
        return std::nullopt;
    for (QChar c : latestIssue) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
    }
    const QDate next = nextDrawDate(drawDate);
    if (next.year() == drawDate.year())
        return QString::number(latestIssue.toInt() + 1);
    return QString::number(next.year()) + QStringLiteral("001");
}

QString planNameFor(const QString& issue)
{
    return u"针对"_s + issue + u"期预测方案"_s;
}

QString defaultPlanName(const QString& issue, const QDateTime& savedAt)
{
    return planNameFor(issue) + u' ' + QString::number(savedAt.date().month()) + u'月' +
           QString::number(savedAt.date().day()) + u"日 "_s + savedAt.time().toString(u"HH:mm"_s);
}

} // namespace plans
