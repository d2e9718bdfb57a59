#include "core/draws/ResultsPage.h"

#include <QRegularExpression>

#include "core/common/GbkText.h"
#include "core/common/OleDateTime.h"
#include "core/common/Settings.h"

namespace draws {

QString nextIssue(const QString& lastIssue, int currentYear)
{
    bool ok = false;
    const qlonglong last = lastIssue.trimmed().toLongLong(&ok);
    const QString next = QString::number((ok ? last : 0) + 1);
    if (next.left(4).toInt() != currentYear)
        return QString::number(currentYear) + QStringLiteral("001");
    return next;
}

QString resultsPageAddress(const QString& resultsUrl, const QString& issue)
{
    return common::joinUrl(resultsUrl, QStringLiteral("/shtml/ssq/") + issue.right(5) + QStringLiteral(".shtml"));
}

common::Result<FetchedDraw> parseResultsPage(const QByteArray& page, const QString& issue)
{
    const QString text = common::decodeFetchedPage(page);

    const QString dateMarker = QStringLiteral("开奖日期");
    const qsizetype u = text.indexOf(dateMarker);
    if (u < 0)
        return common::makeError(QStringLiteral("no-date-marker"), QStringLiteral("开奖日期 not found"));
    const qsizetype v = text.indexOf(QStringLiteral("兑奖截止日期"), u);
    if (v < 0)
        return common::makeError(QStringLiteral("no-deadline-marker"), QStringLiteral("兑奖截止日期 not found"));

    // The text between the markers reads like "：2011年1月4日"; the year starts at the first "2".
    QString dateText = text.mid(u + dateMarker.size(), v - u - dateMarker.size()).trimmed();
    const qsizetype yearStart = dateText.indexOf(u'2');
    if (yearStart < 0)
        return common::makeError(QStringLiteral("bad-date"), QStringLiteral("no year in the draw date"));
    dateText = dateText.mid(yearStart) + QStringLiteral("20时30分01秒");
    const auto drawTime = common::parseDateTimeText(dateText);
    if (!drawTime)
        return common::makeError(QStringLiteral("bad-date"), QStringLiteral("unreadable draw date"));

    const QString blockStart = QStringLiteral("<div class=\"ball_box01\">");
    const QString blockEnd = QStringLiteral("</div>");
    const qsizetype h = text.indexOf(blockStart);
    if (h < 0)
        return common::makeError(QStringLiteral("no-number-block"), QStringLiteral("number block not found"));
    const qsizetype i = text.indexOf(blockEnd, h);
    if (i < 0)
        return common::makeError(QStringLiteral("no-block-end"), QStringLiteral("number block not closed"));
    QString block = text.mid(h, i - h + blockEnd.size());

    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    static const QRegularExpression number(QStringLiteral("\\d+"));
    block.remove(tag);
    QString digits;
    for (auto it = number.globalMatch(block); it.hasNext();)
        digits += it.next().captured();
    if (digits.size() != 14)
        return common::makeError(QStringLiteral("digit-count"),
                                 QStringLiteral("%1 digits in the number block").arg(digits.size()));

    QStringList reds;
    for (int k = 0; k < 12; k += 2)
        reds << digits.mid(k, 2);
    return FetchedDraw{issue, *drawTime, reds.join(u' '), digits.right(2)};
}

} // namespace draws
