#pragma once

#include <QMetaObject>
#include <QObject>
#include <QThread>
#include <atomic>
#include <memory>
#include <utility>

namespace gui {

/// One background job at a time: runs a function on a new thread and hands its result back to an object
/// on that object's thread. The destructor asks the job to stop (cancelFlag) and waits for it, so a window
/// can be closed while a job is still fetching; a result that arrives after the receiver is gone is dropped.
class WorkerThread
{
public:
    WorkerThread() = default;
    ~WorkerThread() { stop(); }
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;

    /// Starts `work()` on a new thread; `done(result)` then runs on `receiver`'s thread. A job still
    /// running from before is waited for first.
    template <typename Work, typename Done> void start(QObject* receiver, Work work, Done done)
    {
        if (m_thread)
            m_thread->wait();
        m_cancel = false;
        m_thread.reset(QThread::create([receiver, work = std::move(work), done = std::move(done)]() mutable {
            auto result = work();
            QMetaObject::invokeMethod(
                receiver, [done = std::move(done), result = std::move(result)]() mutable { done(std::move(result)); },
                Qt::QueuedConnection);
        }));
        m_thread->start();
    }

    /// True while the job runs.
    bool isRunning() const { return m_thread && m_thread->isRunning(); }

    /// Asks the job to end (it sees cancelFlag() become true) and waits for it.
    void stop()
    {
        m_cancel = true;
        if (m_thread)
            m_thread->wait();
        m_thread.reset();
    }

    const std::atomic<bool>* cancelFlag() const { return &m_cancel; }

private:
    std::atomic<bool> m_cancel{false};
    std::unique_ptr<QThread> m_thread;
};

} // namespace gui
