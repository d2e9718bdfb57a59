#include "core/draws/ResultsPage.h"

#include <QRegularExpression>

#include "core/common/GbkText.h"
#include "core/common/OleDateTime.h"
#include "core/common/Settings.h"
#include "core/draws/DrawCheck.h"

namespace draws {

QString followingIssue(const QString& lastIssue)
{
    if (issueYear(lastIssue) == 0)
        return {};
    const int sequence = lastIssue.right(3).toInt();
    if (sequence >= 999)
        return {};
    return lastIssue.left(4) + QStringLiteral("%1").arg(sequence + 1, 3, 10, QChar(u'0'));
}

QString firstIssueOfYear(int year)
{
    return QString::number(year) + QStringLiteral("001");
}

int issueYear(const QString& issue)
{
    if (!isWellFormedIssue(issue))
        return 0;
    return issue.left(4).toInt();
}

QString resultsPageAddress(const QString& resultsUrl, const QString& issue)
{
    return common::joinUrl(resultsUrl, QStringLiteral("/shtml/ssq/") + issue.right(5) + QStringLiteral(".shtml"));
}

namespace {

/// The issue a page names in its first "第…期", as seven digits. A page may give the issue in full or by
/// its last five digits (as the address does); the short form is completed with the asked issue's century.
QString namedIssueOf(const QString& text, const QString& asked)
{
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    static const QRegularExpression named(QStringLiteral("第\\s*(\\d+)\\s*期"));
    const auto match = named.match(QString(text).remove(tag));
    if (!match.hasMatch())
        return {};
    const QString digits = match.captured(1);
    if (digits.size() == 7)
        return digits;
    if (digits.size() == 5)
        return asked.left(2) + digits;
    return digits; // never equal to a seven-digit issue
}

} // namespace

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
    return FetchedDraw{issue, *drawTime, reds.join(u' '), digits.right(2), namedIssueOf(text, issue)};
}

common::Status checkFetchedDraw(const FetchedDraw& draw, const QDate& newestStoredDate, const QDate& today)
{
    const QString page = QStringLiteral("第%1期开奖页面").arg(draw.issue);
    const QString stopped = QStringLiteral("，更新已停止");
    if (draw.namedIssue.isEmpty())
        return common::makeError(QStringLiteral("no-issue"), page + QStringLiteral("没有写明期号") + stopped);
    if (draw.namedIssue != draw.issue)
        return common::makeError(QStringLiteral("issue-mismatch"),
                                 page + QStringLiteral("写的是第%1期").arg(draw.namedIssue) + stopped);
    const QDate date = draw.drawTime.date();
    const QString dateText = date.toString(u"yyyy-MM-dd");
    if (newestStoredDate.isValid() && date <= newestStoredDate)
        return common::makeError(QStringLiteral("date-not-newer"),
                                 page +
                                     QStringLiteral("的开奖日期%1不晚于已保存的最新一期（%2）")
                                         .arg(dateText, newestStoredDate.toString(u"yyyy-MM-dd")) +
                                     stopped);
    if (date > today)
        return common::makeError(QStringLiteral("date-in-future"),
                                 page + QStringLiteral("的开奖日期%1晚于今天").arg(dateText) + stopped);
    if (!isWellFormedReds(draw.reds) || !isWellFormedBlue(draw.blue))
        return common::makeError(QStringLiteral("bad-numbers"),
                                 page + QStringLiteral("的号码%1|%2无效").arg(draw.reds, draw.blue) + stopped);
    return common::Done{};
}

} // namespace draws
