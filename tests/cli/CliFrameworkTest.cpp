#include <gtest/gtest.h>

#include "CliRunner.h"

using namespace testsupport;

namespace {

TEST(CliFramework, HelpDescribesEverySubcommandAndExitsZero)
{
    const auto top = runCli({QStringLiteral("--help")});
    EXPECT_EQ(top.exitCode, 0);
    EXPECT_TRUE(top.err.isEmpty());
    for (const char* word : {"calendar", "report", "recommend", "combine", "filter", "stats", "draws", "check", "plans",
                             "--data-dir", "--product-url", "--results-url", "--version-url"})
        EXPECT_TRUE(top.out.contains(word)) << word;

    for (const QStringList& args :
         {QStringList{QStringLiteral("draws"), QStringLiteral("--help")},
          QStringList{QStringLiteral("draws"), QStringLiteral("import"), QStringLiteral("--help")},
          QStringList{QStringLiteral("draws"), QStringLiteral("update"), QStringLiteral("--help")},
          QStringList{QStringLiteral("draws"), QStringLiteral("list"), QStringLiteral("--help")},
          QStringList{QStringLiteral("draws"), QStringLiteral("export"), QStringLiteral("--help")},
          QStringList{QStringLiteral("check"), QStringLiteral("--help")},
          QStringList{QStringLiteral("plans"), QStringLiteral("--help")},
          QStringList{QStringLiteral("plans"), QStringLiteral("save"), QStringLiteral("--help")}}) {
        SCOPED_TRACE(args.join(u' ').toStdString());
        const auto run = runCli(args);
        EXPECT_EQ(run.exitCode, 0);
        const QByteArray usage = "usage: yaolan-cli " + args.mid(0, args.size() - 1).join(u' ').toUtf8();
        EXPECT_TRUE(run.out.startsWith(usage));
    }
}

TEST(CliFramework, VersionPrintsTheBuildsVersionAlone)
{
    const auto run = runCli({QStringLiteral("--version")});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.err.isEmpty());
    EXPECT_EQ(run.out, QByteArray("yaolan-cli " YAOLAN_VERSION_TEXT "\n"));
    EXPECT_TRUE(runCli({QStringLiteral("--help")}).out.contains("--version  "));
    // Only on its own: with a subcommand it is an unknown option like any other.
    EXPECT_EQ(runCli({QStringLiteral("draws"), QStringLiteral("--version")}).exitCode, 2);
}

struct UsageCase
{
    const char* name;
    QStringList args;
    const char* said;
};

TEST(CliFramework, UsageErrorsExitTwoWithNothingOnStdout)
{
    const UsageCase cases[] = {
        {"no subcommand", {}, "missing subcommand"},
        {"unknown subcommand", {QStringLiteral("frobnicate")}, "unknown subcommand frobnicate"},
        {"unknown global option", {QStringLiteral("--colour"), QStringLiteral("draws")}, "unknown option --colour"},
        {"global option without value",
         {QStringLiteral("draws"), QStringLiteral("list"), QStringLiteral("--data-dir")},
         "--data-dir"},
        {"unknown draws subcommand", {QStringLiteral("draws"), QStringLiteral("purge")}, "unknown subcommand purge"},
        {"unknown option",
         {QStringLiteral("draws"), QStringLiteral("list"), QStringLiteral("--newest")},
         "unknown option --newest"},
        {"option without value",
         {QStringLiteral("draws"), QStringLiteral("list"), QStringLiteral("--count")},
         "--count needs a value"},
        {"count not a number",
         {QStringLiteral("draws"), QStringLiteral("list"), QStringLiteral("--count=ten")},
         "--count"},
        {"count zero",
         {QStringLiteral("draws"), QStringLiteral("list"), QStringLiteral("--count"), QStringLiteral("0")},
         "--count"},
        {"option twice",
         {QStringLiteral("draws"), QStringLiteral("list"), QStringLiteral("--count"), QStringLiteral("1"),
          QStringLiteral("--count"), QStringLiteral("2")},
         "given twice"},
        {"missing operand", {QStringLiteral("draws"), QStringLiteral("import")}, "missing FILE"},
        {"extra operand",
         {QStringLiteral("draws"), QStringLiteral("export"), QStringLiteral("out.csv")},
         "unexpected argument out.csv"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto run = runCli(c.args);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_TRUE(run.out.isEmpty());
        EXPECT_TRUE(run.errText().contains(QString::fromUtf8(c.said))) << run.err.toStdString();
    }
}

} // namespace
