#pragma once

#include <QString>
#include <QtGlobal>
#include <atomic>
#include <functional>
#include <memory>

namespace common {

/// How whoever runs a long task steers it: the task reports how far it got (and, for the few that have
/// one, a status text) and asks from time to time whether it should stop. Every part is optional; a default
/// TaskControl reports nowhere and never stops. A task that stops early gives back a result its caller
/// throws away, and leaves nothing half-written behind.
class TaskControl
{
public:
    using Progress = std::function<void(quint64 done, quint64 total)>;
    using StopQuery = std::function<bool()>;
    using Note = std::function<void(const QString& text)>;

    TaskControl() = default;
    TaskControl(Progress progress, StopQuery stop = {}, Note note = {})
        : m_progress(std::move(progress)), m_stop(std::move(stop)), m_note(std::move(note))
    {
    }

    void report(quint64 done, quint64 total) const
    {
        if (m_progress)
            m_progress(done, total);
    }
    bool stopRequested() const { return (m_stopFlag && m_stopFlag->load()) || (m_stop && m_stop()); }
    /// The same stop as a flag, for code that polls one while it waits (network transfers); may be null.
    /// It stays valid as long as this control or a copy of it lives.
    const std::atomic<bool>* stopFlag() const { return m_stopFlag.get(); }
    /// Makes `flag` (shared with whoever stops the task) the stop of this control.
    void setStopFlag(std::shared_ptr<const std::atomic<bool>> flag) { m_stopFlag = std::move(flag); }
    void note(const QString& text) const
    {
        if (m_note)
            m_note(text);
    }

private:
    Progress m_progress;
    StopQuery m_stop;
    Note m_note;
    std::shared_ptr<const std::atomic<bool>> m_stopFlag;
};

} // namespace common
