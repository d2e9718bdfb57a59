#include <gtest/gtest.h>

#include <QProgressBar>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <atomic>

#include "gui/app/Job.h"
#include "gui/app/StatusTitle.h"

using namespace Qt::Literals::StringLiterals;

namespace {

/// Work that runs until it is told to stop (or a generous safety limit passes, so a broken cancel fails
/// the test instead of hanging it).
bool runUntilStopped(const common::TaskControl& control, std::atomic<bool>* entered = nullptr)
{
    if (entered)
        *entered = true;
    QDeadlineTimer limit(20000);
    while (!control.stopRequested()) {
        if (limit.hasExpired())
            return false;
        QThread::msleep(1);
    }
    return true;
}

} // namespace

TEST(Job, DeliversProgressAndResultOnItsOwnThread)
{
    gui::Job job;
    QSignalSpy progressed(&job, &gui::Job::progressed);
    QSignalSpy finished(&job, &gui::Job::finished);
    QThread* workThread = nullptr;
    QThread* doneThread = nullptr;
    int result = 0;
    ASSERT_TRUE(job.start(
        [&](const common::TaskControl& control) {
            workThread = QThread::currentThread();
            for (quint64 i = 1; i <= 4; ++i)
                control.report(i, 4);
            control.report(4, 4); // no change: not emitted again
            return 42;
        },
        [&](int value) {
            doneThread = QThread::currentThread();
            result = value;
        }));
    EXPECT_TRUE(job.isRunning());
    EXPECT_FALSE(job.start([](const common::TaskControl&) { return 0; }, [](int) {})) << "one run at a time";
    ASSERT_TRUE(finished.wait(10000));
    EXPECT_FALSE(finished.first().first().toBool());
    EXPECT_FALSE(job.isRunning());
    EXPECT_EQ(result, 42);
    EXPECT_NE(workThread, QThread::currentThread());
    EXPECT_EQ(doneThread, QThread::currentThread());
    QList<int> steps;
    for (const auto& args : progressed)
        steps << args.first().toInt();
    EXPECT_EQ(steps, QList<int>({250, 500, 750, 1000}));
}

TEST(Job, CancelledWorkStopsAndItsResultIsDropped)
{
    // Declared before the job, so they outlive its work even when an assertion ends the test early.
    std::atomic<bool> entered{false};
    gui::Job job;
    QSignalSpy finished(&job, &gui::Job::finished);
    bool delivered = false;
    ASSERT_TRUE(job.start([&](const common::TaskControl& c) { return runUntilStopped(c, &entered); },
                          [&](bool) { delivered = true; }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return entered.load(); }, 10000));
    job.cancel();
    ASSERT_TRUE(finished.wait(10000));
    EXPECT_TRUE(finished.first().first().toBool());
    EXPECT_FALSE(delivered);

    // The job takes new work afterwards.
    int again = 0;
    ASSERT_TRUE(job.start([](const common::TaskControl&) { return 7; }, [&](int v) { again = v; }));
    ASSERT_TRUE(finished.wait(10000));
    EXPECT_EQ(again, 7);
}

TEST(Job, FinishedWorkCancelledBeforeItsResultArrivesIsDropped)
{
    // The work has returned, but its result is still queued when the window closes.
    // Declared before the job, so they outlive its work even when an assertion ends the test early.
    std::atomic<bool> returned{false};
    gui::Job job;
    QSignalSpy finished(&job, &gui::Job::finished);
    bool delivered = false;
    ASSERT_TRUE(job.start(
        [&](const common::TaskControl&) {
            returned = true;
            return 1;
        },
        [&](int) { delivered = true; }));
    while (!returned)
        QThread::msleep(1);
    job.cancelAndWait();
    ASSERT_TRUE(finished.wait(10000));
    EXPECT_TRUE(finished.first().first().toBool());
    EXPECT_FALSE(delivered);
}

TEST(Job, DestroyingARunningJobStopsItsWork)
{
    std::atomic<bool> entered{false};
    std::atomic<bool> stopped{false};
    bool delivered = false;
    {
        gui::Job job;
        ASSERT_TRUE(job.start(
            [&](const common::TaskControl& c) {
                stopped = runUntilStopped(c, &entered);
                return 0;
            },
            [&](int) { delivered = true; }));
        ASSERT_TRUE(QTest::qWaitFor([&] { return entered.load(); }, 10000));
    }
    EXPECT_TRUE(stopped) << "the work saw the stop, not the safety limit";
    QCoreApplication::processEvents();
    EXPECT_FALSE(delivered);
}

TEST(Job, CancelAllReachesJobsBelowAnObject)
{
    QObject root;
    auto* inner = new QObject(&root);
    auto* first = new gui::Job(&root);
    auto* second = new gui::Job(inner);
    QSignalSpy firstDone(first, &gui::Job::finished);
    QSignalSpy secondDone(second, &gui::Job::finished);
    ASSERT_TRUE(first->start([](const common::TaskControl& c) { return runUntilStopped(c); }, [](bool) {}));
    ASSERT_TRUE(second->start([](const common::TaskControl& c) { return runUntilStopped(c); }, [](bool) {}));
    gui::Job::cancelAllUnder(&root);
    ASSERT_TRUE(firstDone.wait(10000));
    if (secondDone.isEmpty()) {
        ASSERT_TRUE(secondDone.wait(10000));
    }
    EXPECT_TRUE(firstDone.first().first().toBool());
    EXPECT_TRUE(secondDone.first().first().toBool());
}

TEST(Job, ProgressBarShowsOnlyForWorkThatLasts)
{
    QWidget window;
    auto* label = new QLabel(&window);
    auto* bar = new QProgressBar(&window);
    bar->hide();
    gui::StatusTitle status;
    ASSERT_TRUE(status.attach(label, bar));
    window.show();

    // Declared before the job, so they outlive its work even when an assertion ends the test early.
    std::atomic<bool> reported{false};
    std::atomic<bool> release{false};
    gui::Job job;
    job.showProgressIn(&status);
    QSignalSpy finished(&job, &gui::Job::finished);

    // A short job never shows the bar.
    ASSERT_TRUE(job.start([](const common::TaskControl&) { return 0; }, [](int) {}));
    ASSERT_TRUE(finished.wait(10000));
    EXPECT_FALSE(bar->isVisible());

    // A long one shows it busy, then on the job's scale once it reports, and hides it at the end.
    ASSERT_TRUE(job.start(
        [&](const common::TaskControl& c) {
            c.report(1, 4);
            reported = true;
            while (!release && !c.stopRequested())
                QThread::msleep(1);
            return 0;
        },
        [](int) {}));
    EXPECT_FALSE(bar->isVisible());
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar->isVisible(); }, 10000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar->value() == 250; }, 10000));
    EXPECT_EQ(bar->maximum(), gui::Job::PROGRESS_SCALE);
    release = true;
    ASSERT_TRUE(finished.wait(10000));
    EXPECT_FALSE(bar->isVisible());
}

TEST(Job, StatusLineNamesTheRunningJob)
{
    QWidget window;
    auto* label = new QLabel(u"之前"_s, &window);
    auto* bar = new QProgressBar(label);
    bar->hide();
    gui::StatusTitle status;
    ASSERT_TRUE(status.attach(label, bar));

    // Declared before the job, so they outlive its work even when an assertion ends the test early.
    std::atomic<bool> release{false};
    gui::Job job;
    job.setTitle(u"正在过滤…"_s);
    job.showProgressIn(&status);
    QSignalSpy finished(&job, &gui::Job::finished);

    // While it runs the line names it; afterwards the earlier text is back.
    ASSERT_TRUE(job.start(
        [&](const common::TaskControl& c) {
            while (!release && !c.stopRequested())
                QThread::msleep(1);
            return 0;
        },
        [](int) {}));
    EXPECT_EQ(label->text(), u"正在过滤…"_s);
    release = true;
    ASSERT_TRUE(finished.wait(10000));
    EXPECT_EQ(label->text(), u"之前"_s);

    // A result that writes its own text keeps it.
    ASSERT_TRUE(job.start([](const common::TaskControl&) { return 0; }, [&](int) { status.setText(u"共中奖0注"_s); }));
    EXPECT_EQ(label->text(), u"正在过滤…"_s);
    ASSERT_TRUE(finished.wait(10000));
    EXPECT_EQ(label->text(), u"共中奖0注"_s);

    // Without a title the line is left alone.
    job.setTitle({});
    ASSERT_TRUE(job.start([](const common::TaskControl&) { return 0; }, [](int) {}));
    EXPECT_EQ(label->text(), u"共中奖0注"_s);
    ASSERT_TRUE(finished.wait(10000));
    EXPECT_EQ(label->text(), u"共中奖0注"_s);
}
