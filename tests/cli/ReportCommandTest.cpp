/*
 * Runs the report command through the command-line runner and checks its text, its refusals and
 * its exit codes. Most tests go through one helper that puts the fixed product address and the
 * cast moment in front of the options choosing a casting method. Successful casts are compared
 * with golden files or with single lines of the output. Failures fall into two groups: a value
 * that is refused ends with exit code 1 and a message, while a wrong combination of options ends
 * with exit code 2. In both groups stdout is expected to stay empty.
 */
#include <gtest/gtest.h>

#include "CliRunner.h"
#include "core/casting/CastInputCheck.h"

using namespace testsupport;

namespace {

const QString kUrl = QStringLiteral("http://www.yaolan.example.com");

// Takes the method options by value and builds the rest in front of them. The global --product-url
// option has to come before the command name.
CliRun report(const QString& moment, QStringList method)
{
    // Each prepend goes to the front, so the arguments are added in reverse. The finished list
    // reads --product-url, address, report, --cast-moment, moment, then the method options.
    method.prepend(moment);
    method.prepend(QStringLiteral("--cast-moment"));
    method.prepend(QStringLiteral("report"));
    method.prepend(kUrl);
    method.prepend(QStringLiteral("--product-url"));
    return runCli(method);
}

TEST(ReportCommand, WorkedExampleByIssue)
{
    const auto run =
        report(QStringLiteral("2014-03-20 10:00:00"), {QStringLiteral("--issue"), QStringLiteral("2014001")});
    // An assertion that stops the test, because the text comparisons below would only add noise
    // after a failed run.
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // The output ends its lines with LF alone; a carriage return would also break the byte
    // comparison with the golden file.
    EXPECT_FALSE(run.out.contains('\r'));
    EXPECT_EQ(run.out, golden(QStringLiteral("report-issue-2014001.txt")));
    // Line 3 and the moving line as the worked example gives them.
    const QStringList lines = QString::fromUtf8(run.out).split(u'\n');
    // Index 2 is the third line. value() gives an empty string when the output is too short, so
    // the test fails here instead of crashing.
    EXPECT_EQ(
        lines.value(2),
        QStringLiteral("预测时间:2014年3月20日10时          四柱：甲午 丁卯 庚寅 辛巳    日柱：庚寅    旬空：午未"));
    // The trailing spaces are part of the expected line, as the columns are padded.
    EXPECT_EQ(
        lines.value(10),
        QStringLiteral("     白虎    甲子水子孙        ▄▄  ▄▄ 辛丑土父母 世      ×→          ▄▄▄▄▄ 甲子水子孙   "));
}

TEST(ReportCommand, TossWithMovingLinesInTheOrderProduced)
{
    // The moving lines are given as 5,2 and not sorted, so the golden file also fixes how that
    // order is shown.
    const auto run = report(QStringLiteral("2014-03-20 00:00:00"), {QStringLiteral("--toss"), QStringLiteral("121212"),
                                                                    QStringLiteral("--moving"), QStringLiteral("5,2")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, golden(QStringLiteral("report-toss-moving-5-2.txt")));
}

TEST(ReportCommand, MethodsTwoThreeAndFiveCast)
{
    // Only a date is given, yet the expected line carries the time 21:30:01. That time does not
    // come from the cast moment, which is 10:00:00.
    const auto byDate = report(QStringLiteral("2014-03-20 10:00:00"),
                               {QStringLiteral("--forecast-date"), QStringLiteral("2014-03-22")});
    ASSERT_EQ(byDate.exitCode, 0) << byDate.err.toStdString();
    EXPECT_EQ(QString::fromUtf8(byDate.out).split(u'\n').value(1),
              QStringLiteral("起卦参数：2014年3月22日21时30分1秒"));

    // Leading zeros are allowed: 0007 is accepted as a number.
    const auto byNumber =
        report(QStringLiteral("2014-03-20 10:00:00"), {QStringLiteral("--number"), QStringLiteral("0007")});
    ASSERT_EQ(byNumber.exitCode, 0) << byNumber.err.toStdString();
    EXPECT_TRUE(byNumber.out.startsWith(QStringLiteral("亲爱的用户,您所选择的是:报数起卦").toUtf8()));

    // Lines entered by hand leave the parameter line with nothing after its label, and without
    // --moving no moving line may be mentioned.
    const auto byHand =
        report(QStringLiteral("2014-03-20 10:00:00"), {QStringLiteral("--lines"), QStringLiteral("111111")});
    ASSERT_EQ(byHand.exitCode, 0) << byHand.err.toStdString();
    EXPECT_EQ(QString::fromUtf8(byHand.out).split(u'\n').value(1), QStringLiteral("起卦参数："));
    EXPECT_FALSE(byHand.out.contains(QStringLiteral("爻发动").toUtf8()));
}

// A method whose value is refused, with the complete message expected on stderr apart from the
// final newline.
struct RefusalCase
{
    const char* name;
    QStringList method;
    QString message;
};

TEST(ReportCommand, RefusesInputThePredictCommandRejects)
{
    // The expected texts come from the same UTF-16 constants the core uses, so a reworded message
    // needs no change here.
    const QString badIssue = QString::fromUtf16(casting::BAD_ISSUE_MESSAGE);
    const QString badNumber = QString::fromUtf16(casting::BAD_NUMBER_MESSAGE);
    // Only whole numbers outside the range get the range added: 0 and 2147483648 do, while -5 and
    // 3.5 get the plain message. For tosses, an incomplete string and a moving line outside 1 to 6
    // share one message.
    const RefusalCase cases[] = {
        {"issue before 2014", {QStringLiteral("--issue"), QStringLiteral("2013365")}, badIssue},
        {"six-digit issue", {QStringLiteral("--issue"), QStringLiteral("201401")}, badIssue},
        {"eight-digit issue", {QStringLiteral("--issue"), QStringLiteral("20140011")}, badIssue},
        {"empty issue", {QStringLiteral("--issue"), QString()}, badIssue},
        // A number in digits that is out of range names the range after the program's own message.
        {"number zero",
         {QStringLiteral("--number"), QStringLiteral("0")},
         badNumber + QStringLiteral("（--number 应在 1 至 2147483647 之间，0 超出范围）")},
        {"negative number", {QStringLiteral("--number"), QStringLiteral("-5")}, badNumber},
        {"fraction", {QStringLiteral("--number"), QStringLiteral("3.5")}, badNumber},
        {"number too large",
         {QStringLiteral("--number"), QStringLiteral("2147483648")},
         badNumber + QStringLiteral("（--number 应在 1 至 2147483647 之间，2147483648 超出范围）")},
        {"five tosses",
         {QStringLiteral("--toss"), QStringLiteral("12121")},
         QString::fromUtf16(casting::TOSS_INCOMPLETE_MESSAGE)},
        {"moving line 7",
         {QStringLiteral("--toss"), QStringLiteral("121212"), QStringLiteral("--moving"), QStringLiteral("7")},
         QString::fromUtf16(casting::TOSS_INCOMPLETE_MESSAGE)},
        {"hand lines with a gap",
         {QStringLiteral("--lines"), QStringLiteral("12 212")},
         QString::fromUtf16(casting::LINES_INCOMPLETE_MESSAGE)},
        {"moving list not numbers",
         {QStringLiteral("--lines"), QStringLiteral("121212"), QStringLiteral("--moving"), QStringLiteral("two")},
         QStringLiteral("动爻应为以逗号分隔的 1 到 6 的位置，例如 5,2：two")},
        {"forecast date that does not exist",
         {QStringLiteral("--forecast-date"), QStringLiteral("2014-02-30")},
         QStringLiteral("预测日期不正确，应为 YYYY-MM-DD 格式：2014-02-30")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto run = report(QStringLiteral("2014-03-20 10:00:00"), c.method);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.out.isEmpty());
        // Equality, not a search, so an extra line on stderr fails the case too.
        EXPECT_EQ(run.errText(), c.message + u'\n');
    }
    // The moment lacks its seconds. The issue is valid, so the message can only be about the
    // moment.
    const auto badMoment =
        report(QStringLiteral("2014-03-20 10:00"), {QStringLiteral("--issue"), QStringLiteral("2014001")});
    EXPECT_EQ(badMoment.exitCode, 1);
    EXPECT_TRUE(badMoment.errText().startsWith(QStringLiteral("日期时间不正确")));
}

TEST(ReportCommand, UsageErrors)
{
    // In order: no cast moment, no method, two methods at once, --moving beside --issue, and
    // --method in place of a method option.
    const QStringList cases[] = {
        {QStringLiteral("report"), QStringLiteral("--issue"), QStringLiteral("2014001")},
        {QStringLiteral("report"), QStringLiteral("--cast-moment"), QStringLiteral("2014-03-20 10:00:00")},
        {QStringLiteral("report"), QStringLiteral("--cast-moment"), QStringLiteral("2014-03-20 10:00:00"),
         QStringLiteral("--issue"), QStringLiteral("2014001"), QStringLiteral("--number"), QStringLiteral("7")},
        {QStringLiteral("report"), QStringLiteral("--cast-moment"), QStringLiteral("2014-03-20 10:00:00"),
         QStringLiteral("--issue"), QStringLiteral("2014001"), QStringLiteral("--moving"), QStringLiteral("1")},
        {QStringLiteral("report"), QStringLiteral("--cast-moment"), QStringLiteral("2014-03-20 10:00:00"),
         QStringLiteral("--method"), QStringLiteral("1")},
    };
    // Calls the runner directly, because report() would add the --cast-moment that the first case
    // must lack.
    for (const auto& args : cases) {
        SCOPED_TRACE(args.join(u' ').toStdString());
        const auto run = runCli(args);
        // Exit code 2 separates a wrongly put together command line from a refused value, which
        // gives 1.
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_TRUE(run.out.isEmpty());
    }
}

} // namespace
