#include "core/draws/OnlineUpdate.h"

#include <QNetworkAccessManager>

#include "core/common/OleDateTime.h"
#include "core/draws/DrawStore.h"
#include "core/draws/ResultsPage.h"

namespace draws {

OnlineUpdate::OnlineUpdate(app::AppPaths paths, QString resultsUrl, QDate today)
    : m_paths(std::move(paths)), m_resultsUrl(std::move(resultsUrl)), m_today(today)
{
}

void OnlineUpdate::stop(End end, const QString& reason, const QString& message)
{
    m_end = end;
    m_stopReason = reason;
    m_message = message;
}

DrawRecord OnlineUpdate::run(DrawRecord lastKnown)
{
    m_pagesRead = 0;
    m_drawsSaved = 0;
    stop(End::UpToDate, {});
    QNetworkAccessManager manager;
    const common::HttpHeaders headers{{"User-Agent", RESULTS_USER_AGENT}};

    QString issue = followingIssue(lastKnown.qihao);
    if (issue.isEmpty())
        issue = issueYear(lastKnown.qihao) > 0 && issueYear(lastKnown.qihao) < m_today.year()
                    ? firstIssueOfYear(issueYear(lastKnown.qihao) + 1)
                    : firstIssueOfYear(m_today.year());
    while (true) {
        if (m_cancel && m_cancel->load()) {
            stop(End::Cancelled, QStringLiteral("cancelled"));
            break;
        }
        if (m_fetching)
            m_fetching(issue);
        const QString address = resultsPageAddress(m_resultsUrl, issue);
        const auto reply = common::httpGet(manager, QUrl(address), headers, m_limits, m_cancel);
        if (reply.outcome == common::HttpOutcome::Cancelled) {
            stop(End::Cancelled, QStringLiteral("cancelled"));
            break;
        }
        if (reply.outcome != common::HttpOutcome::Answered) {
            const QString site = QStringLiteral("开奖网站（%1）").arg(m_resultsUrl);
            switch (reply.outcome) {
            case common::HttpOutcome::Deadline:
                stop(End::Unreachable, QStringLiteral("deadline"),
                     site + QStringLiteral("在限定时间内未送完第%1期开奖页面，更新已停止").arg(issue));
                break;
            case common::HttpOutcome::TooLarge:
                stop(End::Refused, QStringLiteral("too-large"),
                     QStringLiteral("第%1期开奖页面超过大小上限，更新已停止").arg(issue));
                break;
            default:
                stop(End::Unreachable, QStringLiteral("unreachable"),
                     QStringLiteral("无法连接") + site + QStringLiteral("，更新已停止"));
                break;
            }
            break;
        }
        if (reply.status != 200) {
            // No page for this issue: in an earlier year that year is complete, so go on with the first
            // issue of the next one; in today's year the newest draw has been reached.
            const int year = issueYear(issue);
            if (year < m_today.year()) {
                issue = firstIssueOfYear(year + 1);
                continue;
            }
            stop(End::UpToDate, QStringLiteral("no-page"));
            break;
        }

        auto draw = parseResultsPage(reply.body, issue);
        common::Status checked = draw ? checkFetchedDraw(*draw, common::fromOleDate(lastKnown.riqi).date(), m_today)
                                      : common::Status(draw.error());
        if (!checked) {
            const QString message =
                draw ? checked.error().message
                     : QStringLiteral("第%1期开奖页面无法读取（%2），更新已停止").arg(issue, draw.error().message);
            stop(End::Refused, checked.error().code, message);
            break;
        }
        ++m_pagesRead;
        const auto outcome = DrawStore::appendDraw(m_paths, draw->issue, draw->drawTime, draw->reds, draw->blue);
        lastKnown.qihao = draw->issue;
        lastKnown.riqi = common::toOleDate(draw->drawTime);
        lastKnown.hong = draw->reds;
        lastKnown.lan = draw->blue;
        if (outcome.ok) {
            ++m_drawsSaved;
            if (m_saved)
                m_saved(lastKnown);
        } else if (m_saveFailed && outcome.error) {
            m_saveFailed(*outcome.error);
        }
        if (m_status)
            m_status(outcome.statusText);

        issue = followingIssue(issue);
        if (issue.isEmpty()) {
            // The 999th issue of a year: no lottery draws that often, so the site answers every address.
            stop(End::Refused, QStringLiteral("issue-wrap"),
                 QStringLiteral("开奖网站给出了第%1期，更新已停止").arg(lastKnown.qihao));
            break;
        }
    }
    return lastKnown;
}

} // namespace draws
