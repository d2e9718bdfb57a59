#pragma once

#include <QDateTime>
#include <QList>
#include <QStringList>
#include <functional>
#include <memory>

#include "core/app/AppInfo.h"
#include "core/app/AppPaths.h"
#include "core/common/OleDateTime.h"
#include "core/common/Settings.h"
#include "core/draws/DrawRecord.h"
#include "core/plans/PlanStore.h"
#include "gui/app/StatusTitle.h"

namespace gui {

/// The cast state shared by the casting page, the coin toss and the manual entry.
struct CastState
{
    int castingMethod = 3;                             ///< 1 issue, 2 number, 3 date (default), 4 coin toss, 5 manual
    QString castLineCode;                              ///< "1"/"2" per line, bottom first, for methods 4 and 5
    QList<int> castMovingLines;                        ///< moving positions 1..6 in the order produced
    QStringList castLines = QStringList(6, QString()); ///< lines entered by hand, line 1 first
    int tossCount = 0;
};

/// The process-wide objects: created at start, released at exit in a fixed order
/// (status line, plan store, application information with the instance lock).
class AppContext
{
public:
    /// `appInfo` must already hold the instance lock when the program runs for real. `planBusyTimeoutMs` is
    /// how long plan-store statements wait for another program's lock (tests shorten it).
    AppContext(
        common::Settings settings, std::unique_ptr<app::AppInfo> appInfo,
        std::function<QDateTime()> clock = [] { return common::chinaStandardNow(); },
        int planBusyTimeoutMs = plans::PlanStore::BUSY_TIMEOUT_MS);
    ~AppContext();
    AppContext(const AppContext&) = delete;
    AppContext& operator=(const AppContext&) = delete;

    const common::Settings& settings() const { return m_settings; }
    const app::AppPaths& paths() const { return m_appInfo->paths(); }
    app::AppInfo& appInfo() { return *m_appInfo; }
    plans::PlanStore& planStore() { return *m_planStore; }
    /// A connection to the same file for the window's own reads (showing a plan, its count, its 守号 mark):
    /// it waits at most PlanStore::WINDOW_BUSY_TIMEOUT_MS for a lock, so a plan being saved or deleted makes
    /// it say the file is busy instead of holding the window.
    plans::PlanStore& windowPlanStore();
    StatusTitle& statusTitle() { return m_statusTitle; }
    CastState& cast() { return m_cast; }
    draws::DrawRecord& lastKnownDraw() { return m_lastKnownDraw; }
    QStringList& pageTitles() { return m_pageTitles; }

    /// The current wall-clock time (injectable for tests).
    QDateTime now() const { return m_clock(); }

    /// Releases the process-wide objects in the exit order. Safe to call twice.
    void shutdown();

private:
    common::Settings m_settings;
    std::function<QDateTime()> m_clock;
    StatusTitle m_statusTitle;
    QStringList m_pageTitles;
    CastState m_cast;
    draws::DrawRecord m_lastKnownDraw;
    std::unique_ptr<plans::PlanStore> m_planStore;
    std::unique_ptr<plans::PlanStore> m_windowPlanStore;
    int m_planBusyTimeoutMs = plans::PlanStore::BUSY_TIMEOUT_MS;
    std::unique_ptr<app::AppInfo> m_appInfo;
};

} // namespace gui
