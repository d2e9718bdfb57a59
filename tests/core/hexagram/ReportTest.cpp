#include <gtest/gtest.h>

#include <QStringList>

#include "HexagramFakeCalendar.h"
#include "core/common/GbkText.h"
#include "core/hexagram/HexagramEngine.h"
#include "support/Utf8.h"

using namespace hexagram;

using testsupport::q;

namespace {

const QString kUrl = QStringLiteral("http://www.yaolan.example.com");

QString sp(int n)
{
    return QString(n, u' ');
}

/// The casting moment of the worked example, 2014-03-20 10:00:00: 甲午 丁卯 庚寅 辛巳 (day number 27),
/// plus the forecast moment 2014-03-22 21:30:01 and a midnight casting moment.
testsupport::FakeCalendar exampleCalendar()
{
    testsupport::FakeCalendar calendar;
    calendar.add({2014, 3, 20, 10, 0, 0}, 31, 4, 27, 18);
    calendar.add({2014, 3, 20, 0, 0, 0}, 31, 4, 27, 13); // 丙子 hour of a 庚 day
    calendar.add({2014, 3, 22, 21, 30, 1}, 31, 4, 29, 48, 22);
    return calendar;
}

const QDateTime kExampleMoment(QDate(2014, 3, 20), QTime(10, 0, 0));

/// The report split into its CR LF lines (the final CR LF leaves no empty tail).
QStringList reportLines(const QString& report)
{
    QStringList lines = report.split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

CastResult castOrFail(const HexagramEngine& engine, const CastInput& input)
{
    auto result = engine.castAndReport(input);
    if (!result) {
        ADD_FAILURE() << result.error().message.toStdString();
        return {};
    }
    return *result;
}

CastInput lineCast(CastingMethod method, const char16_t* code, QList<int> moving)
{
    CastInput input;
    input.method = method;
    input.lineCode = QString::fromUtf16(code);
    input.movingLines = std::move(moving);
    return input;
}

CastInput numberCast(CastingMethod method, const QString& text)
{
    CastInput input;
    input.method = method;
    (method == CastingMethod::IssueNumber ? input.issueText : input.numberText) = text;
    return input;
}

CastInput datedCast(QDate forecastDate)
{
    CastInput input;
    input.method = CastingMethod::DateTime;
    input.forecastDate = forecastDate;
    return input;
}

} // namespace

TEST(Report, WorkedExampleLineByLine)
{
    const auto calendar = exampleCalendar();
    const HexagramEngine engine(kExampleMoment, calendar.function(), kUrl);
    const CastResult result = castOrFail(engine, numberCast(CastingMethod::IssueNumber, QStringLiteral("2014001")));

    const QStringList expected = {
        q("亲爱的用户,您所选择的是:期号起卦方式起卦预测双色球彩票即将开奖结果可能出现的号码,卦及解析如下:"),
        q("起卦参数：2014001"),
        q("预测时间:2014年3月20日10时") + sp(10) + q("四柱：甲午 丁卯 庚寅 辛巳") + sp(4) + q("日柱：庚寅") + sp(4) +
            q("旬空：午未"),
        QString(),
        q("   【六神】   【伏神】   本卦天风姤(乾宫-乾为天五行属金)     之     变卦乾为天(乾宫-乾为天五行属金)"),
        sp(5) + q("螣蛇") + sp(4) + q("壬戌土父母") + sp(8) + q("▄▄▄▄▄ 壬戌土父母   ") + sp(20) +
            q("▄▄▄▄▄ 壬戌土父母 世"),
        sp(5) + q("勾陈") + sp(4) + q("壬申金兄弟") + sp(8) + q("▄▄▄▄▄ 壬申金兄弟   ") + sp(20) +
            q("▄▄▄▄▄ 壬申金兄弟   "),
        sp(5) + q("朱雀") + sp(4) + q("壬午火官鬼") + sp(8) + q("▄▄▄▄▄ 壬午火官鬼 应") + sp(20) +
            q("▄▄▄▄▄ 壬午火官鬼   "),
        sp(5) + q("青龙") + sp(4) + q("甲辰土父母") + sp(8) + q("▄▄▄▄▄ 辛酉金兄弟   ") + sp(20) +
            q("▄▄▄▄▄ 甲辰土父母 应"),
        sp(5) + q("玄武") + sp(4) + q("甲寅木妻财") + sp(8) + q("▄▄▄▄▄ 辛亥水子孙   ") + sp(20) +
            q("▄▄▄▄▄ 甲寅木妻财   "),
        sp(5) + q("白虎") + sp(4) + q("甲子水子孙") + sp(8) + q("▄▄  ▄▄ 辛丑土父母 世") + sp(6) + q("×→") + sp(10) +
            q("▄▄▄▄▄ 甲子水子孙   "),
        QString(),
        q("----卦象基本数据分析：---------------- 择算:") + kUrl + q(" ---------------------"),
        q("  日旬空：午==>2 7    未==>5 0"),
        q("  第1爻发动：本卦中：辛中含：4 9  丑中含：5 0  变卦中甲中含：3 8  子中含：1 6"),
        q("  伏神：六爻父母:壬=>1 6 戌=>5 0  在本卦第六爻父母爻中壬=>1 6  戌=>5 0    "),
        sp(34) + q("在对应变卦中第六爻父母爻中壬=>1 6  戌=>5 0"),
        q("  伏神：五爻兄弟:壬=>1 6 申=>4 9  在本卦第五爻兄弟爻中壬=>1 6  申=>4 9    "),
        sp(34) + q("在对应变卦中第五爻兄弟爻中壬=>1 6  申=>4 9"),
        q("  伏神：四爻官鬼:壬=>1 6 午=>2 7  在本卦第四爻官鬼爻中壬=>1 6  午=>2 7    "),
        sp(34) + q("在对应变卦中第四爻官鬼爻中壬=>1 6  午=>2 7"),
        q("  伏神：三爻父母:甲=>3 8 辰=>5 0  在本卦第三爻兄弟爻中辛=>4 9  酉=>4 9    "),
        sp(34) + q("在对应变卦中第三爻父母爻中甲=>3 8  辰=>5 0"),
        q("  伏神：二爻妻财:甲=>3 8 寅=>3 8  在本卦第二爻子孙爻中辛=>4 9  亥=>1 6    "),
        sp(34) + q("在对应变卦中第二爻妻财爻中甲=>3 8  寅=>3 8"),
        q("  伏神：初爻子孙:甲=>3 8 子=>1 6  在本卦第初爻父母爻中辛=>4 9  丑=>5 0    "),
        sp(34) + q("在对应变卦中第初爻子孙爻中甲=>3 8  子=>1 6"),
    };
    const QStringList lines = reportLines(result.report);
    ASSERT_EQ(lines.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i)
        EXPECT_EQ(lines[i], expected[i]) << "line " << i + 1;
    EXPECT_TRUE(result.report.endsWith(QStringLiteral("\r\n")));
    EXPECT_FALSE(result.report.endsWith(QStringLiteral("\r\n\r\n")));
    EXPECT_EQ(result.primaryName, q("天风姤"));
    EXPECT_EQ(result.changedName, q("乾为天"));
    EXPECT_EQ(engine.pillars().day, q("庚寅"));
}

TEST(Report, EveryDisplayRowIs99GbkBytes)
{
    const auto calendar = exampleCalendar();
    const HexagramEngine engine(kExampleMoment, calendar.function(), kUrl);
    const QList<QList<int>> movingSets = {{}, {1, 2, 3, 4, 5, 6}, {4}};
    for (int code = 0; code < 64; ++code) {
        QString lineCode;
        for (int bit = 0; bit < 6; ++bit)
            lineCode += (code >> bit) & 1 ? u'2' : u'1';
        for (const QList<int>& moving : movingSets) {
            SCOPED_TRACE(lineCode.toStdString());
            CastInput input;
            input.method = CastingMethod::CoinToss;
            input.lineCode = lineCode;
            input.movingLines = moving;
            const QStringList lines = reportLines(castOrFail(engine, input).report);
            ASSERT_GE(lines.size(), 11);
            for (int i = 5; i <= 10; ++i) {
                bool ok = false;
                EXPECT_EQ(common::encodeText(lines[i], "GBK", &ok).size(), 99) << lines[i].toStdString();
                EXPECT_TRUE(ok);
            }
        }
    }
}

TEST(Report, MovingLinesAreAnalysedInAscendingOrder)
{
    const auto calendar = exampleCalendar();
    const HexagramEngine engine(kExampleMoment, calendar.function(), kUrl);

    const CastResult none = castOrFail(engine, lineCast(CastingMethod::CoinToss, u"121212", {}));
    EXPECT_FALSE(none.report.contains(q("爻发动")));
    EXPECT_EQ(none.primaryDisplay.header, none.changedDisplay.header);
    for (const DisplayRow& row : none.primaryDisplay.rows)
        EXPECT_EQ(row.mark, sp(10));

    const CastResult two = castOrFail(engine, lineCast(CastingMethod::CoinToss, u"222121", {5, 2}));
    EXPECT_EQ(two.cast.movingLines, (QList<int>{5, 2}));
    const qsizetype second = two.report.indexOf(q("  第2爻发动："));
    const qsizetype fifth = two.report.indexOf(q("  第5爻发动："));
    ASSERT_GE(second, 0);
    EXPECT_GT(fifth, second);
    // 火地晋 line 2 (乙巳) changes into 天水讼 line 2 (戊辰).
    EXPECT_TRUE(
        two.report.contains(q("  第2爻发动：本卦中：乙中含：3 8  巳中含：2 7  变卦中戊中含：5 0  辰中含：5 0\r\n")));
    EXPECT_TRUE(two.report.contains(
        q("本卦火地晋(乾宫-乾为天五行属金)【游魂】     之     变卦天水讼(离宫-离为火五行属火)【游魂】")));
    EXPECT_EQ(two.primaryDisplay.rows[1].mark, sp(6) + q("×→"));
    EXPECT_EQ(two.primaryDisplay.rows[4].mark, sp(6) + q("×→"));
}

TEST(Report, CastParametersLineByMethod)
{
    const auto calendar = exampleCalendar();
    const HexagramEngine engine(kExampleMoment, calendar.function(), kUrl);
    struct Case
    {
        const char* name;
        CastInput input;
        const char* line1Method;
        QString line2;
    };
    const CastInput reported = numberCast(CastingMethod::ReportedNumber, QStringLiteral(" 0007 "));
    const CastInput dated = datedCast(QDate(2014, 3, 22));
    const Case cases[] = {
        {"reported number as typed", reported, "报数起卦", q("起卦参数： 0007 ")},
        {"forecast date at 21:30:01", dated, "日期时间起卦", q("起卦参数：2014年3月22日21时30分1秒")},
        {"coin toss", lineCast(CastingMethod::CoinToss, u"111111", {}), "模拟摇卦起卦", q("起卦参数：")},
        {"manual entry", lineCast(CastingMethod::ManualEntry, u"111111", {}), "自己装卦起卦", q("起卦参数：")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList lines = reportLines(castOrFail(engine, c.input).report);
        ASSERT_GE(lines.size(), 2);
        EXPECT_TRUE(lines[0].contains(q(":") + q(c.line1Method) + q("方式起卦")));
        EXPECT_EQ(lines[1], c.line2);
    }
}

TEST(Report, ReportedNumberAndDateCastsUseTheirInput)
{
    const auto calendar = exampleCalendar();
    const HexagramEngine engine(kExampleMoment, calendar.function(), kUrl);

    // 7 on the 20th: upper 7 艮, lower 27 mod 8 = 3 离, moving 27 mod 6 = 3: 山火贲 into 山雷颐.
    const CastResult byNumber = castOrFail(engine, numberCast(CastingMethod::ReportedNumber, QStringLiteral(" 0007 ")));
    EXPECT_EQ(byNumber.primaryName, q("山火贲"));
    EXPECT_EQ(byNumber.changedName, q("山雷颐"));

    // The forecast date is asked for at 21:30:01, so its hour branch is 亥 (H = 12).
    const CastResult byDate = castOrFail(engine, datedCast(QDate(2014, 3, 22)));
    EXPECT_EQ(byDate.primaryName, q("山火贲"));
    EXPECT_EQ(byDate.changedName, q("艮为山"));
    const calendar::CivilTime asked = calendar.queries().last();
    EXPECT_EQ(asked.day, 22);
    EXPECT_EQ(asked.hour, 21);
    EXPECT_EQ(asked.minute, 30);
    EXPECT_EQ(asked.second, 1);
}

TEST(Report, MidnightAndOutOfRangeMoments)
{
    const auto calendar = exampleCalendar();
    const auto toss = lineCast(CastingMethod::CoinToss, u"111111", {});

    const HexagramEngine midnight(QDateTime(QDate(2014, 3, 20), QTime(0, 0)), calendar.function(), kUrl);
    const QStringList lines = reportLines(castOrFail(midnight, toss).report);
    ASSERT_GE(lines.size(), 3);
    EXPECT_TRUE(lines[2].startsWith(q("预测时间:2014年3月20日") + sp(10) + q("四柱：甲午 丁卯 庚寅 丙子")));

    // Outside the calendar: empty pillars, void branches of day 0, the 玄武 sequence; the layout holds.
    const HexagramEngine outside(QDateTime(QDate(1901, 2, 18), QTime(12, 0)), calendar.function(), kUrl);
    const CastResult result = castOrFail(outside, toss);
    const QStringList outLines = reportLines(result.report);
    ASSERT_GE(outLines.size(), 11);
    EXPECT_EQ(outLines[2], q("预测时间:1901年2月18日12时") + sp(10) + q("四柱：   ") + sp(4) + q("日柱：") + sp(4) +
                               q("旬空：戌亥"));
    EXPECT_EQ(result.primaryDisplay.rows[5].spirit, q("玄武"));
    EXPECT_EQ(result.primaryDisplay.rows[0].spirit, q("白虎"));
    EXPECT_EQ(common::gbkWidth(outLines[10]), 99);
}

TEST(Report, SpiritsAndHiddenSpiritsOfTheDisplay)
{
    // A 戊子 casting day (number 25): bottom row 勾陈, top row 朱雀.
    testsupport::FakeCalendar calendar;
    calendar.add({2014, 3, 20, 10, 0, 0}, 31, 4, 25, 18);
    const HexagramEngine engine(kExampleMoment, calendar.function(), kUrl);
    const CastResult qian = castOrFail(engine, lineCast(CastingMethod::ManualEntry, u"111111", {3}));
    EXPECT_EQ(qian.primaryDisplay.rows[5].spirit, q("勾陈"));
    EXPECT_EQ(qian.primaryDisplay.rows[0].spirit, q("朱雀"));
    // A pure hexagram's hidden column repeats its own lines.
    for (const DisplayRow& row : qian.primaryDisplay.rows)
        EXPECT_EQ(row.hidden, common::gbkMid(row.lineText, 12, 10));
    EXPECT_EQ(qian.primaryDisplay.rows[0].hidden, q("壬戌土父母"));
    EXPECT_EQ(qian.primaryDisplay.rows[3].mark, sp(6) + q("○→"));
    // The changed hexagram 天泽履 (艮 palace) takes its relations from 土.
    EXPECT_EQ(qian.changedDisplay.rows[3].lineText, q("▄▄  ▄▄ 丁丑土兄弟   "));
}

TEST(Report, RejectsIncompleteLineCasts)
{
    const auto calendar = exampleCalendar();
    const HexagramEngine engine(kExampleMoment, calendar.function(), kUrl);
    EXPECT_FALSE(engine.castAndReport(lineCast(CastingMethod::CoinToss, u"11111", {})).ok());
    EXPECT_FALSE(engine.castAndReport(lineCast(CastingMethod::ManualEntry, u"111111", {7})).ok());
    CastInput bad;
    bad.method = static_cast<CastingMethod>(9);
    EXPECT_FALSE(engine.castAndReport(bad).ok());
}

TEST(Report, OwnCalendarGivesTheSameReportAsTheWorkedExample)
{
    // The program's calendar answers the worked example's moments as the fixed calendar above does, so the
    // engine on its own calendar writes the very same report, and method 3 casts from the real pillars.
    const auto fixed = exampleCalendar();
    const HexagramEngine withFixed(kExampleMoment, fixed.function(), kUrl);
    const HexagramEngine withOwn(kExampleMoment, kUrl);
    for (const CastInput& input :
         {numberCast(CastingMethod::IssueNumber, QStringLiteral("2014001")), datedCast(QDate(2014, 3, 22))}) {
        const CastResult expected = castOrFail(withFixed, input);
        const CastResult actual = castOrFail(withOwn, input);
        EXPECT_EQ(actual.report, expected.report);
        EXPECT_EQ(actual.primaryName, expected.primaryName);
    }
}
