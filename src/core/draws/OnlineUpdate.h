#pragma once

#include <QString>
#include <atomic>
#include <functional>

#include "core/app/AppPaths.h"
#include "core/common/HttpFetch.h"
#include "core/draws/DrawRecord.h"

namespace draws {

/// Brings the draw database up to date issue by issue from the lottery-results site: fetches the page of
/// the issue after the last known draw, appends its draw, and goes on with the next, until a page fails
/// (no page yet, an unreadable page, no connection). Meant for a worker thread: it makes its own network
/// manager there, and every append opens its own database connection.
class OnlineUpdate
{
public:
    /// `currentYear` decides where a new year starts (see nextIssue).
    OnlineUpdate(app::AppPaths paths, QString resultsUrl, int currentYear);

    /// Receives the status text of every append ("第：…数据保存成功！" or "…失败！…"); any thread.
    void setStatusSink(std::function<void(const QString&)> sink) { m_status = std::move(sink); }
    void setTimeoutMs(int timeoutMs) { m_timeoutMs = timeoutMs; }
    /// Checked between requests and while waiting for one: true ends the run early.
    void setCancelFlag(const std::atomic<bool>* cancel) { m_cancel = cancel; }

    /// Runs the loop from `lastKnown` and returns the last draw it handled (issue, time, reds and blue of
    /// the last page read, whether its insert succeeded or not; `lastKnown` itself when no page was read).
    DrawRecord run(DrawRecord lastKnown);

    /// Pages read and draws stored by the last run.
    int pagesRead() const { return m_pagesRead; }
    int drawsSaved() const { return m_drawsSaved; }
    /// Why the last run ended: "http-<status>", the parser's code, "issue-wrap" or "cancelled".
    const QString& stopReason() const { return m_stopReason; }

private:
    app::AppPaths m_paths;
    QString m_resultsUrl;
    int m_currentYear;
    int m_timeoutMs = common::HTTP_TRANSFER_TIMEOUT_MS;
    const std::atomic<bool>* m_cancel = nullptr;
    std::function<void(const QString&)> m_status;
    int m_pagesRead = 0;
    int m_drawsSaved = 0;
    QString m_stopReason;
};

} // namespace draws
