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
    QString namedIssue; ///< the issue the page itself names ("第2011001期"), seven digits; empty when none
};

/// The browser identity the results site is asked with.
inline constexpr const char* RESULTS_USER_AGENT = "Mozilla/4.0 (compatible; MSIE 7.0; Windows NT 5.2)";

/// The issue after `lastIssue` within its year ("2010154" gives "2010155"); empty when `lastIssue` is not
/// seven digits or is the year's 999th issue.
QString followingIssue(const QString& lastIssue);

/// The first issue of `year` ("2011001").
QString firstIssueOfYear(int year);

/// The year of a seven-digit issue; 0 when it is not one.
int issueYear(const QString& issue);

/// The results page of `issue` on the site `resultsUrl`: "/shtml/ssq/" + the issue's last five characters
/// + ".shtml" ("2010001" gives ".../shtml/ssq/10001.shtml").
QString resultsPageAddress(const QString& resultsUrl, const QString& issue);

/// Reads the draw of `issue` out of a results page (GB2312 bytes). Comments, scripts and style sheets are
/// not part of the page. The numbers are the digits of a block `<div class="ball_box01">` … "</div>" with its
/// tags removed, which must come to exactly 14 digits (six reds, then the blue); the block taken is the
/// first one the asked issue names ("第…期", seven digits or the last five, tags allowed around them) last
/// before it, else the first block. The draw date lies between "开奖日期" and "兑奖截止日期" (from its first
/// "2"), looked for in the part of the page that belongs to that block's issue. `namedIssue` is the issue
/// named before the block (or the page's only one). Any other page is refused; the error code says why:
/// "no-number-block", "no-numbers" (a block without digits), "no-block-end", "no-date-marker",
/// "no-deadline-marker", "bad-date", "digit-count".
common::Result<FetchedDraw> parseResultsPage(const QByteArray& page, const QString& issue);

/// True for a parse error that means the page holds no draw at all (no number block, or one without
/// numbers): the site's placeholder for an issue not drawn yet, or a page that is not a results page.
bool isPlaceholderPage(const common::Error& parseError);

} // namespace draws
