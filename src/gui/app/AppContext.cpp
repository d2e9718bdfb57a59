#include "gui/app/AppContext.h"

#include "gui/app/StoreFailure.h"

namespace gui {

AppContext::AppContext(common::Settings settings, std::unique_ptr<app::AppInfo> appInfo,
                       std::function<QDateTime()> clock, int planBusyTimeoutMs)
    : m_settings(std::move(settings)), m_clock(std::move(clock)), m_planBusyTimeoutMs(planBusyTimeoutMs),
      m_appInfo(std::move(appInfo))
{
    m_planStore = std::make_unique<plans::PlanStore>(m_appInfo->paths(), now(), planBusyTimeoutMs);
    checkStore(m_planStore->openStatus());
    // Opened now, while nothing holds the file: opened first during a save, it would wait for the lock
    // once more than its reads do.
    windowPlanStore();
}

AppContext::~AppContext()
{
    shutdown();
}

plans::PlanStore& AppContext::windowPlanStore()
{
    if (!m_windowPlanStore)
        m_windowPlanStore = std::make_unique<plans::PlanStore>(
            m_appInfo->paths(), now(), qMin(m_planBusyTimeoutMs, plans::PlanStore::WINDOW_BUSY_TIMEOUT_MS));
    return *m_windowPlanStore;
}

void AppContext::shutdown()
{
    m_statusTitle.attach(nullptr, nullptr);
    m_windowPlanStore.reset();
    m_planStore.reset();
    if (m_appInfo)
        m_appInfo->releaseInstanceLock();
}

} // namespace gui
