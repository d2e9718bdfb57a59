#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include "core/app/AppInfo.h"
#include "core/app/AppPaths.h"

using app::AppInfo;

TEST(AppPaths, BuildsTheFoldersButNeverUserData)
{
    QTemporaryDir root;
    QTemporaryDir system;
    const auto p = app::buildPaths(root.path() + QStringLiteral("/new/root"), system.path());
    EXPECT_EQ(p.runDir, root.path() + QStringLiteral("/new/root/"));
    EXPECT_EQ(p.updateDir, p.runDir + QStringLiteral("Upadate/"));
    EXPECT_EQ(p.sqlDataDir, p.runDir + QStringLiteral("SqlData/"));
    EXPECT_EQ(p.planDir, p.runDir + QStringLiteral("Plan/"));
    EXPECT_EQ(p.userDataDir, p.runDir + QStringLiteral("UserData/"));
    EXPECT_TRUE(p.systemDir.endsWith(u'/'));
    for (const QString& dir : {p.runDir, p.updateDir, p.sqlDataDir, p.planDir})
        EXPECT_TRUE(QFileInfo(dir).isDir()) << dir.toStdString();
    EXPECT_FALSE(QFileInfo::exists(p.userDataDir));

    // An unwritable root is passed over without a crash.
    const auto none = app::buildPaths(QStringLiteral("/proc/yaolan-cannot-exist"), system.path());
    EXPECT_FALSE(QFileInfo::exists(none.planDir));
}

TEST(AppInfo, HoldsTheLockUntilReleasedAndPublishesTheHandle)
{
    QTemporaryDir root;
    QTemporaryDir system;
    const auto paths = app::buildPaths(root.path(), system.path());
    AppInfo first(paths);
    EXPECT_EQ(first.runningVersion(), QStringLiteral("9.5.0.0"));
    EXPECT_EQ(first.lockFile(), paths.systemDir + QStringLiteral("DavArozodo.txt"));
    ASSERT_TRUE(first.acquireInstanceLock());
    ASSERT_TRUE(first.publishMainWindow(0x1234abcd));

    AppInfo second(paths);
    EXPECT_FALSE(second.acquireInstanceLock());

    first.releaseInstanceLock();
    EXPECT_TRUE(second.acquireInstanceLock());
}

namespace {

/// Runs the real program on a private data root and runtime folder.
struct ProgramRun
{
    QTemporaryDir root;
    QTemporaryDir runtime;

    QProcess* start(QObject* owner)
    {
        auto* p = new QProcess(owner);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        p->setProcessEnvironment(env);
        p->setProgram(QStringLiteral(YAOLAN_GUI_PATH));
        p->setArguments({QStringLiteral("--data-dir"), root.path()});
        p->start();
        p->waitForStarted();
        return p;
    }

    /// Waits until some copy serves its main window handle.
    bool waitForMainWindow(int timeoutMs = 20000)
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < timeoutMs) {
            if (AppInfo::readPublishedHandle(runtime.path(), 200) != 0)
                return true;
            QThread::msleep(100);
        }
        return false;
    }
};

} // namespace

TEST(InstanceLock, SecondCopyEndsSilentlyAndACrashedCopyDoesNotBlock)
{
    ProgramRun run;
    QObject owner;
    QProcess* first = run.start(&owner);
    ASSERT_TRUE(run.waitForMainWindow()) << "the first copy never showed its main window";

    QProcess* second = run.start(&owner);
    ASSERT_TRUE(second->waitForFinished(15000)) << "the second copy kept running";
    EXPECT_EQ(second->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second->exitCode(), 0);
    EXPECT_TRUE(second->readAllStandardOutput().isEmpty());
    EXPECT_EQ(first->state(), QProcess::Running);
    EXPECT_TRUE(QFileInfo(run.root.path() + QStringLiteral("/Plan")).isDir());
    EXPECT_TRUE(QFileInfo(run.root.path() + QStringLiteral("/SqlData")).isDir());
    EXPECT_TRUE(QFileInfo(run.root.path() + QStringLiteral("/Upadate")).isDir());

    // The first copy crashes: its lock must not block the next start.
    first->kill();
    first->waitForFinished(5000);
    QProcess* third = run.start(&owner);
    EXPECT_TRUE(run.waitForMainWindow()) << "a crashed copy's lock blocked the next start";
    EXPECT_EQ(third->state(), QProcess::Running);
    third->terminate();
    if (!third->waitForFinished(5000))
        third->kill();
    third->waitForFinished(5000);
}
