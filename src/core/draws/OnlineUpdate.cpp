#include "core/draws/OnlineUpdate.h"

#include <QNetworkAccessManager>

#include "core/common/OleDateTime.h"
#include "core/draws/DrawStore.h"
#include "core/draws/ResultsPage.h"

namespace draws {

OnlineUpdate::OnlineUpdate(app::AppPaths paths, QString resultsUrl, int currentYear)
    : m_paths(std::move(paths)), m_resultsUrl(std::move(resultsUrl)), m_currentYear(currentYear)
{
}

DrawRecord OnlineUpdate::run(DrawRecord lastKnown)
{
    m_pagesRead = 0;
    m_drawsSaved = 0;
    m_stopReason.clear();
    QNetworkAccessManager manager;
    const common::HttpHeaders headers{{"User-Agent", RESULTS_USER_AGENT}};
    QString previous;
    while (true) {
        if (m_cancel && m_cancel->load()) {
            m_stopReason = QStringLiteral("cancelled");
            break;
        }
        const QString issue = nextIssue(lastKnown.qihao, m_currentYear);
        // After the 999th issue of a year the count would start the year over; a site that answers
        // every address must not keep the loop going for ever.
        if (!previous.isEmpty() && issue.toLongLong() <= previous.toLongLong()) {
            m_stopReason = QStringLiteral("issue-wrap");
            break;
        }
        previous = issue;

        const auto reply =
            common::httpGet(manager, QUrl(resultsPageAddress(m_resultsUrl, issue)), headers, m_timeoutMs, m_cancel);
        if (reply.status != 200) {
            m_stopReason = QStringLiteral("http-%1").arg(reply.status);
            break;
        }
        const auto draw = parseResultsPage(reply.body, issue);
        if (!draw) {
            m_stopReason = draw.error().code;
            break;
        }
        ++m_pagesRead;
        const auto outcome = DrawStore::appendDraw(m_paths, draw->issue, draw->drawTime, draw->reds, draw->blue);
        if (outcome.ok)
            ++m_drawsSaved;
        if (m_status)
            m_status(outcome.statusText);
        lastKnown.qihao = draw->issue;
        lastKnown.riqi = common::toOleDate(draw->drawTime);
        lastKnown.hong = draw->reds;
        lastKnown.lan = draw->blue;
    }
    return lastKnown;
}

} // namespace draws
