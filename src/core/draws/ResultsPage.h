#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include "core/common/Result.h"

namespace draws {

/// One draw read from the lottery-results site's page for its issue.
struct FetchedDraw
{
    QString issue;      ///< seven digits, YYYYNNN
    QDateTime drawTime; ///< the draw day at 20:30:01
    QString reds;       ///< six two-digit numbers as published, single spaces: "01 05 12 20 23 31"
    QString blue;       ///< two digits: "07"
};

/// The browser identity the results site is asked with.
inline constexpr const char* RESULTS_USER_AGENT = "Mozilla/4.0 (compatible; MSIE 7.0; Windows NT 5.2)";

/// The issue after `lastIssue`: the issue read as a number plus one ("2010154" gives "2010155"). When the
/// first four characters of that number are not `currentYear`, the first issue of `currentYear` ("2011001")
/// instead, so issues of an earlier year that were never stored are not fetched (an empty or unreadable
/// issue counts as 0 and also gives the current year's first issue).
QString nextIssue(const QString& lastIssue, int currentYear);

/// The results page of `issue` on the site `resultsUrl`: "/shtml/ssq/" + the issue's last five characters
/// + ".shtml" ("2010001" gives ".../shtml/ssq/10001.shtml").
QString resultsPageAddress(const QString& resultsUrl, const QString& issue);

/// Reads the draw of `issue` out of a results page (GB2312 bytes). The draw date lies between "开奖日期"
/// and "兑奖截止日期" (from its first "2"); the numbers are the digits of the block
/// `<div class="ball_box01">` … "</div>" with its tags removed, which must come to exactly 14 digits
/// (six reds, then the blue). Any other page is refused; the error code says why:
/// "no-date-marker", "no-deadline-marker", "bad-date", "no-number-block", "no-block-end", "digit-count".
common::Result<FetchedDraw> parseResultsPage(const QByteArray& page, const QString& issue);

} // namespace draws
