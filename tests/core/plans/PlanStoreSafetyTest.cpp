// plan.db is never written through a link, a damaged one keeps its bytes, and a full disk can be freed by
// deleting plans.
#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "core/plans/PlanStore.h"
#include "support/AccessFixtures.h"
#include "support/DrawFixtures.h"
#include "support/ResultCheck.h"

using testsupport::codeOf;
using testsupport::fileBytes;
using testsupport::isOk;
using testsupport::writeFile;

using namespace Qt::Literals::StringLiterals;
using plans::PlanRecord;
using plans::PlanStore;

namespace {

const QDateTime kSafetyNow(QDate(2026, 12, 14), QTime(12, 0));

PlanRecord safetyPlanFor(const QString& issue)
{
    PlanRecord p;
    p.pname = u"针对"_s + issue + u"期预测方案"_s;
    p.ptime = u"2026-12-14-12:0:0"_s;
    p.pqhao = issue;
    p.pfs = 3;
    return p;
}

/// Streams `bytes` bet lines' worth of text (a bet line repeated) in 64 KB pieces.
auto betsOf(qint64 bytes)
{
    return [bytes](const PlanStore::ChunkWriter& write) {
        QByteArray piece;
        while (piece.size() < 64 * 1024)
            piece += "01 02 03 04 05 06|07\r\n";
        for (qint64 at = 0; at < bytes; at += piece.size()) {
            if (!write(piece.constData(), static_cast<qsizetype>(std::min<qint64>(piece.size(), bytes - at))))
                return false;
        }
        return true;
    };
}

} // namespace

TEST(PlanStoreSafety, APlanDatabaseThatIsNoRegularFileIsNeverOpened)
{
    struct Case
    {
        const char* name;
        const char* kind;
    };
    for (const Case c : {Case{"link", "符号链接"}, Case{"folder", "文件夹"}, Case{"fifo", "命名管道"}}) {
        SCOPED_TRACE(c.name);
        testsupport::TempDataRoot root;
        QTemporaryDir elsewhere;
        const QString file = root.paths.planDir + u"plan.db"_s;
        const QString target = elsewhere.filePath(u"notes.txt"_s);
        writeFile(target, "not a database\n");
        if (QByteArray(c.name) == "link") {
            ASSERT_TRUE(QFile::link(target, file));
        } else if (QByteArray(c.name) == "folder") {
            ASSERT_TRUE(QDir().mkpath(file));
        } else {
            ASSERT_EQ(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
        }

        const PlanStore store(root.paths, kSafetyNow);
        EXPECT_FALSE(store.isOpen());
        EXPECT_EQ(codeOf(store.openStatus()), u"not-regular"_s);
        EXPECT_TRUE(store.openStatus().error().message.contains(QString::fromUtf8(c.kind)))
            << store.openStatus().error().message.toStdString();
        EXPECT_EQ(fileBytes(target), "not a database\n");
        EXPECT_EQ(QDir(root.paths.planDir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
                  QStringList{u"plan.db"_s});
    }
}

namespace {

/// A small tmpfs of its own, mounted for one test (root only); unmounted at the end.
class SmallDisk
{
public:
    explicit SmallDisk(const char* size)
    {
        const QByteArray options = QByteArray("size=") + size;
        m_mounted = ::mount("tmpfs", QFile::encodeName(m_dir.path()).constData(), "tmpfs", 0, options.constData()) == 0;
    }
    ~SmallDisk()
    {
        if (m_mounted)
            ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return m_mounted; }
    QString path() const { return m_dir.path(); }
    qint64 freeBytes() const
    {
        struct statvfs info
        {
        };
        return ::statvfs(QFile::encodeName(m_dir.path()).constData(), &info) == 0
                   ? static_cast<qint64>(info.f_bavail) * static_cast<qint64>(info.f_frsize)
                   : -1;
    }
    /// Fills the disk with a filler file, then gives `leftBytes` back.
    void fillLeaving(qint64 leftBytes)
    {
        QFile filler(m_dir.filePath(u"filler"_s));
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray block(4096, 'f');
        while (filler.write(block) == block.size()) {
        }
        filler.close();
        const qint64 size = QFileInfo(filler).size();
        ASSERT_GT(size, leftBytes);
        ASSERT_TRUE(QFile::resize(filler.fileName(), size - leftBytes));
    }

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
};

} // namespace

TEST(PlanStoreSafety, OnAFullDiskTheLargestPlanCanBeDeletedAndARefusedSaveGivesTheSpaceBack)
{
    SmallDisk disk("6m");
    if (!disk.mounted())
        GTEST_SKIP() << "mounting a tmpfs needs root";
    QTemporaryDir systemDir;
    const auto paths = app::buildPaths(disk.path(), systemDir.path());
    const QString file = paths.planDir + u"plan.db"_s;
    PlanStore store(paths, kSafetyNow);
    ASSERT_TRUE(isOk(store.openStatus()));
    // The largest plans are written in place as a BLOB; here from 64 KB on.
    store.setTextLimitBytes(64 * 1024);
    ASSERT_TRUE(isOk(store.insertPlanStreamed(safetyPlanFor(u"2026097"_s), 3 * 1024 * 1024, betsOf(3 * 1024 * 1024))));
    const QString largest = QString::number(store.lastInsertId());
    ASSERT_TRUE(isOk(store.insertPlan(safetyPlanFor(u"2026098"_s))));

    disk.fillLeaving(1024 * 1024);
    // A save that does not fit is refused for what it is, and leaves no journal and no grown file behind.
    const qint64 sizeBefore = QFileInfo(file).size();
    const qint64 freeBefore = disk.freeBytes();
    const auto refused =
        store.insertPlanStreamed(safetyPlanFor(u"2026099"_s), 2 * 1024 * 1024, betsOf(2 * 1024 * 1024));
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(codeOf(refused), u"disk-full"_s);
    EXPECT_TRUE(refused.error().message.contains(u"磁盘已满"_s)) << refused.error().message.toStdString();
    EXPECT_TRUE(refused.error().message.contains(QDir::toNativeSeparators(QFileInfo(file).absolutePath())))
        << refused.error().message.toStdString();
    EXPECT_FALSE(QFileInfo::exists(file + u"-journal"_s));
    EXPECT_EQ(QFileInfo(file).size(), sizeBefore);
    EXPECT_GE(disk.freeBytes(), freeBefore);

    // With 1 MB free, deleting the 3 MB plan succeeds and its space goes back to the disk.
    ASSERT_TRUE(isOk(store.deletePlan(largest)));
    EXPECT_EQ(codeOf(store.planResult(largest)), u"not-found"_s);
    EXPECT_LT(QFileInfo(file).size(), 1024 * 1024);
    EXPECT_GT(disk.freeBytes(), freeBefore + 2 * 1024 * 1024);
    EXPECT_FALSE(QFileInfo::exists(file + u"-journal"_s));
}
