#include <gtest/gtest.h>

#include <functional>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include "CliRunner.h"
#include "core/common/SqliteDb.h"
#include "core/draws/DrawStore.h"
#include "support/AccessFixtures.h"
#include "support/DrawFixtures.h"
#include "support/TestEnv.h"

using namespace testsupport;

namespace {

class DrawsCommandTest : public ::testing::Test
{
protected:
    CliRun cli(QStringList args) const
    {
        args.prepend(root.paths.runDir);
        args.prepend(QStringLiteral("--data-dir"));
        return runCli(args);
    }

    TempDataRoot root;
};

TEST_F(DrawsCommandTest, ImportThenExportGivesBackTheRealHistoryFile)
{
    const auto imported = cli({QStringLiteral("draws"), QStringLiteral("import"), realDrawsCsv()});
    ASSERT_EQ(imported.exitCode, 0) << imported.err.toStdString();
    EXPECT_EQ(QString::fromUtf8(imported.out), QStringLiteral("已导入 3493 条开奖记录，期号 2003001 至 2026096\n"));
    const auto exported = cli({QStringLiteral("draws"), QStringLiteral("export")});
    ASSERT_EQ(exported.exitCode, 0);
    EXPECT_EQ(exported.out, fileBytes(realDrawsCsv()));
}

TEST_F(DrawsCommandTest, ListShowsTheNewestDrawsFirst)
{
    writeDrawDatabase(root.paths, realDraws());
    const auto five =
        cli({QStringLiteral("draws"), QStringLiteral("list"), QStringLiteral("--count"), QStringLiteral("5")});
    ASSERT_EQ(five.exitCode, 0);
    EXPECT_EQ(five.out, golden(QStringLiteral("draws-list-5.txt")));
    // More than the table holds lists them all.
    writeDrawDatabase(root.paths, realDraws().mid(0, 3));
    const auto all = cli({QStringLiteral("draws"), QStringLiteral("list"), QStringLiteral("--count=10")});
    EXPECT_EQ(all.out, QByteArray("2003003 2003-03-02 01 07 10 23 28 32|16\n"
                                  "2003002 2003-02-27 04 09 19 20 21 26|12\n"
                                  "2003001 2003-02-23 10 11 12 13 26 28|11\n"));
}

TEST_F(DrawsCommandTest, ImportOfTheSamplePackage)
{
    const auto run = cli(
        {QStringLiteral("draws"), QStringLiteral("import"), testDataDir() + QStringLiteral("/access/ssq-small.zip")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const auto listed = cli({QStringLiteral("draws"), QStringLiteral("list")});
    EXPECT_EQ(listed.out.count('\n'), 30);
    EXPECT_TRUE(listed.out.startsWith("2003030 "));
}

TEST_F(DrawsCommandTest, RefusedImportExitsOneAndKeepsTheDatabase)
{
    writeDrawDatabase(root.paths, realDraws().mid(0, 5));
    const QByteArray before = fileBytes(root.drawDatabase());
    QTemporaryDir inputs;
    const QString bad = inputs.filePath(QStringLiteral("bad.csv"));
    writeFile(bad,
              "issue,date,reds,blue\n2003001,2003-02-23,10 11 12 13 26 28,11\n2003002,2003-02-27,04 09 19 20 21,12\n");
    const auto run = cli({QStringLiteral("draws"), QStringLiteral("import"), bad});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.out.isEmpty());
    EXPECT_EQ(run.errText(), QStringLiteral("CSV 第 3 行格式错误：红球格式错误：04 09 19 20 21\n"));
    EXPECT_EQ(fileBytes(root.drawDatabase()), before);
}

TEST_F(DrawsCommandTest, MissingDatabaseIsRefused)
{
    for (const QStringList& args : {QStringList{QStringLiteral("draws"), QStringLiteral("list")},
                                    QStringList{QStringLiteral("draws"), QStringLiteral("export")}}) {
        SCOPED_TRACE(args.join(u' ').toStdString());
        const auto run = cli(args);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.out.isEmpty());
        EXPECT_TRUE(run.errText().startsWith(QStringLiteral("开奖数据库不存在：")));
    }
}

TEST_F(DrawsCommandTest, ReadersRefuseAnUnreadableDatabase)
{
    struct Broken
    {
        const char* name;
        std::function<void(const QString& file)> make;
    };
    const Broken databases[] = {
        {"garbage bytes", [](const QString& file) { writeFile(file, QByteArray(8192, 'g')); }},
        {"no ssqtable",
         [](const QString& file) {
             common::SqliteDb db;
             ASSERT_TRUE(db.open(file));
             ASSERT_TRUE(db.exec("CREATE TABLE other (x)"));
         }},
        {"empty ssqtable",
         [](const QString& file) {
             common::SqliteDb db;
             ASSERT_TRUE(db.open(file));
             ASSERT_TRUE(db.exec(draws::DRAW_TABLE_SQL));
         }},
    };
    QTemporaryDir inputs;
    const QString bets = inputs.filePath(QStringLiteral("bets.txt"));
    writeFile(bets, "01 02 03 04 05 06|07\r\n");
    for (const auto& b : databases) {
        SCOPED_TRACE(b.name);
        QFile::remove(root.drawDatabase());
        b.make(root.drawDatabase());
        for (const QStringList& args :
             {QStringList{QStringLiteral("stats")}, QStringList{QStringLiteral("filter"), bets},
              QStringList{QStringLiteral("draws"), QStringLiteral("list")}}) {
            SCOPED_TRACE(args.join(u' ').toStdString());
            const auto run = cli(args);
            EXPECT_EQ(run.exitCode, 1);
            EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
            EXPECT_TRUE(run.errText().startsWith(QStringLiteral("开奖数据库无法读取或没有记录：")))
                << run.err.toStdString();
        }
    }
}

TEST_F(DrawsCommandTest, ReadersRefuseADateFarOutOfRange)
{
    auto rows = realDraws().mid(0, 3);
    rows[1].riqi = 1e300;
    writeDrawDatabase(root.paths, rows);
    for (const QStringList& args :
         {QStringList{QStringLiteral("stats")}, QStringList{QStringLiteral("draws"), QStringLiteral("list")},
          QStringList{QStringLiteral("draws"), QStringLiteral("export")}}) {
        SCOPED_TRACE(args.join(u' ').toStdString());
        const auto run = cli(args);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.out.isEmpty());
        EXPECT_TRUE(run.errText().contains(rows[1].qihao)) << run.err.toStdString();
    }
}

TEST(DataDirOption, EmptyIsAUsageErrorAndReadersCreateNoFolders)
{
    const auto empty = runCli({QStringLiteral("--data-dir="), QStringLiteral("stats")});
    EXPECT_EQ(empty.exitCode, 2);
    EXPECT_TRUE(empty.errText().contains(QStringLiteral("--data-dir"))) << empty.err.toStdString();

    QTemporaryDir parent;
    const QString typo = parent.filePath(QStringLiteral("no-such-root"));
    for (const QStringList& args :
         {QStringList{QStringLiteral("stats")}, QStringList{QStringLiteral("draws"), QStringLiteral("list")},
          QStringList{QStringLiteral("draws"), QStringLiteral("export")},
          QStringList{QStringLiteral("recommend"), QStringLiteral("--method"), QStringLiteral("1")}}) {
        SCOPED_TRACE(args.join(u' ').toStdString());
        const auto run = runCli(QStringList{QStringLiteral("--data-dir"), typo} + args);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.errText().startsWith(QStringLiteral("开奖数据库不存在："))) << run.err.toStdString();
        EXPECT_FALSE(QFileInfo::exists(typo));
    }
}

} // namespace

namespace {

TEST_F(DrawsCommandTest, ADatabaseThatIsAFolderIsNamedForWhatItIs)
{
    QFile::remove(root.drawDatabase());
    ASSERT_TRUE(QDir().mkpath(root.drawDatabase()));
    for (const QStringList& args : {QStringList{QStringLiteral("draws"), QStringLiteral("list")},
                                    QStringList{QStringLiteral("draws"), QStringLiteral("import"), realDrawsCsv()}}) {
        SCOPED_TRACE(args.join(u' ').toStdString());
        const auto run = cli(args);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.errText().contains(QStringLiteral("是文件夹"))) << run.err.toStdString();
        EXPECT_FALSE(run.errText().contains(QStringLiteral("不存在"))) << run.err.toStdString();
    }
    EXPECT_TRUE(QFileInfo(root.drawDatabase()).isDir());
}

} // namespace
