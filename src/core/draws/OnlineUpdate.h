#pragma once

#include <QDate>
#include <QString>
#include <atomic>
#include <functional>

#include "core/app/AppPaths.h"
#include "core/common/HttpFetch.h"
#include "core/common/Result.h"
#include "core/draws/DrawRecord.h"

namespace draws {

/// Brings the draw database up to date issue by issue from the lottery-results site: fetches the page of
/// the issue after the last known draw, checks it, appends its draw, and goes on with the next.
///
/// Across a change of year nothing is skipped: while the issue's year is before today's, a missing page
/// means that year is complete and the update goes on with the next year's first issue; in today's year
/// a missing page is the normal end. A page that cannot be read or fails checkFetchedDraw (another issue,
/// a date not after the newest stored draw or after today, impossible numbers) stops the update, and so
/// does a site that cannot be reached; draws saved before stay saved.
///
/// Meant for a worker thread: it makes its own network manager there, and every append opens its own
/// database connection.
class OnlineUpdate
{
public:
    /// How a run ended.
    enum class End
    {
        UpToDate,    ///< the next page does not exist yet
        Refused,     ///< a page was refused (message() says why)
        Unreachable, ///< the site did not answer in time, or not at all (message() says so)
        Cancelled,
    };

    /// `today` bounds the draw dates accepted and decides which years are complete.
    OnlineUpdate(app::AppPaths paths, QString resultsUrl, QDate today);

    /// Receives the status text of every append ("第：…数据保存成功！" or "…失败！…"); any thread.
    void setStatusSink(std::function<void(const QString&)> sink) { m_status = std::move(sink); }
    /// Receives why an append failed, before its status text; any thread.
    void setSaveFailedSink(std::function<void(const common::Error&)> sink) { m_saveFailed = std::move(sink); }
    /// Called with the issue whose page is about to be fetched; any thread.
    void setFetchSink(std::function<void(const QString& issue)> sink) { m_fetching = std::move(sink); }
    /// Called with every draw stored; any thread.
    void setSavedSink(std::function<void(const DrawRecord&)> sink) { m_saved = std::move(sink); }
    /// Bounds of each page request (idle timeout, deadline, size).
    void setLimits(const common::HttpLimits& limits) { m_limits = limits; }
    /// Checked between requests and while waiting for one: true ends the run early.
    void setCancelFlag(const std::atomic<bool>* cancel) { m_cancel = cancel; }

    /// Runs the loop from `lastKnown` and returns the last draw it handled (issue, time, reds and blue of
    /// the last page accepted, whether its insert succeeded or not; `lastKnown` itself when none was).
    DrawRecord run(DrawRecord lastKnown);

    /// Pages accepted and draws stored by the last run.
    int pagesRead() const { return m_pagesRead; }
    int drawsSaved() const { return m_drawsSaved; }
    End end() const { return m_end; }
    /// Why the last run ended: "no-page", "issue-wrap", "unreachable", "deadline", "too-large",
    /// "cancelled", a code of parseResultsPage or checkFetchedDraw.
    const QString& stopReason() const { return m_stopReason; }
    /// For Refused and Unreachable: a sentence for the user; else empty.
    const QString& message() const { return m_message; }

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
    int m_pagesRead = 0;
    int m_drawsSaved = 0;
    End m_end = End::UpToDate;
    QString m_stopReason;
    QString m_message;
};

} // namespace draws
