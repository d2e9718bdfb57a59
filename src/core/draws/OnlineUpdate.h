#pragma once

#include <QDate>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>

#include "core/app/AppPaths.h"
#include "core/common/HttpFetch.h"
#include "core/common/Result.h"
#include "core/draws/DrawRecord.h"
#include "core/draws/ResultsPage.h"

class QNetworkAccessManager;

namespace draws {

/// Brings the draw database up to date issue by issue from the lottery-results site: fetches the page of
/// the issue after the newest stored draw, checks it, stores its draw, and goes on with the next.
///
/// No draw is ever skipped for good:
/// - A year ends when the draw schedule says so: after a draw on its year's last draw day the next issue
///   is the next year's 001, without asking the site about the year's end.
/// - Only a 200 with a page that holds the asked issue's draw stores. A 404, a 410, a page without any
///   draw (the site's placeholder) or a redirect to a page that is not the asked issue's (a "soft 404",
///   such as the site's home page) means "not published yet" — unless one of the next few issues' pages
///   holds its draw: then the issue is missing, the later draws are stored (ids are left free for the
///   missing ones), and every later run asks for the missing issue again first, until it is stored in its
///   place in issue order.
/// - Any other answer (403, 429, 5xx, 304, a redirect not followed) stops the run naming the status, and
///   so do a site that cannot be reached, a dropped connection and a page refused by checkNewDraw. The next
///   run starts from the same issue.
///
/// Meant for a worker thread: it makes its own network manager there, and every store opens its own
/// database connection.
class OnlineUpdate
{
public:
    /// How a run ended.
    enum class End
    {
        UpToDate,    ///< the next page is not published yet (missingIssues() may still name gaps)
        Refused,     ///< a page was refused, or a draw could not be stored (message() says why)
        Unreachable, ///< the site did not answer in time, not at all, or dropped the connection
        SiteError,   ///< the site answered with a status other than 200, 404 and 410
        Cancelled,
    };

    /// How many issues after an unpublished one are asked for before it is judged not drawn yet.
    static constexpr int LOOK_AHEAD_ISSUES = 3;

    /// `today` bounds the draw dates accepted.
    OnlineUpdate(app::AppPaths paths, QString resultsUrl, QDate today);

    /// Receives the status text of every store ("第：…数据保存成功！" or "…失败！…"); any thread.
    void setStatusSink(std::function<void(const QString&)> sink) { m_status = std::move(sink); }
    /// Receives why a store failed, before its status text; any thread.
    void setSaveFailedSink(std::function<void(const common::Error&)> sink) { m_saveFailed = std::move(sink); }
    /// Called with the issue whose page is about to be fetched; any thread.
    void setFetchSink(std::function<void(const QString& issue)> sink) { m_fetching = std::move(sink); }
    /// Called with every draw stored; any thread.
    void setSavedSink(std::function<void(const DrawRecord&)> sink) { m_saved = std::move(sink); }
    /// Bounds of each page request (idle timeout, deadline, size, redirects).
    void setLimits(const common::HttpLimits& limits) { m_limits = limits; }
    /// Checked between requests and while waiting for one: true ends the run early.
    void setCancelFlag(const std::atomic<bool>* cancel) { m_cancel = cancel; }

    /// Runs the update on the stored history and returns its newest draw at the end (`lastKnown` when the
    /// history cannot be read).
    DrawRecord run(DrawRecord lastKnown);

    /// Pages accepted and draws stored by the last run.
    int pagesRead() const { return m_pagesRead; }
    int drawsSaved() const { return static_cast<int>(m_added.size()); }
    /// The draws the last run stored, in the order stored (their ids are not filled in).
    const QList<DrawRecord>& addedDraws() const { return m_added; }
    /// Issues still missing between stored draws after the last run, in issue order.
    const QStringList& missingIssues() const { return m_missing; }
    End end() const { return m_end; }
    /// Why the last run ended: "no-page", "not-drawn-yet", "unreachable", "dropped", "deadline", "too-large",
    /// "headers" (a header over its limits), "status" (a status other than 200/404/410), "redirect",
    /// "save-failed", "store", "cancelled", a code of parseResultsPage or checkNewDraw.
    const QString& stopReason() const { return m_stopReason; }
    /// A sentence for the user: why the run stopped, or, when it is up to date but issues are still
    /// missing, which; else empty.
    const QString& message() const { return m_message; }
    /// The HTTP status that stopped the run (SiteError), else 0.
    int stopStatus() const { return m_stopStatus; }

private:
    void stop(End end, const QString& reason, const QString& message = {});

    app::AppPaths m_paths;
    QString m_resultsUrl;
    QDate m_today;
    common::HttpLimits m_limits;
    const std::atomic<bool>* m_cancel = nullptr;
    std::function<void(const QString&)> m_status;
    std::function<void(const common::Error&)> m_saveFailed;
    std::function<void(const QString&)> m_fetching;
    std::function<void(const DrawRecord&)> m_saved;
    enum class Page
    {
        Draw,         ///< `draw` holds the asked issue's draw as the page gives it
        NotPublished, ///< 404, 410 or a page without a draw
        Stopped,      ///< the run is over (stop() was called)
    };
    Page fetch(QNetworkAccessManager& manager, const QString& issue, FetchedDraw& draw);
    /// Checks `draw` against its neighbours in `m_history` and stores it; false (and stopped) when refused
    /// or not stored.
    bool checkAndStore(const FetchedDraw& draw, int idsLeftFree);
    QStringList gapsInHistory() const;

    QList<DrawRecord> m_history; ///< the stored draws in issue order, kept up to date by the run
    QSet<QString> m_storedNumbers;
    QList<DrawRecord> m_added;
    QStringList m_missing;
    int m_stopStatus = 0;
    int m_pagesRead = 0;
    End m_end = End::UpToDate;
    QString m_stopReason;
    QString m_message;
};

} // namespace draws
