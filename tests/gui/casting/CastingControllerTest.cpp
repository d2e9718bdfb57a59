#include <gtest/gtest.h>

#include <QApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <QTest>
#include <QTimeZone>
#include <memory>

#include "core/casting/CastInputCheck.h"
#include "core/hexagram/HexagramEngine.h"
#include "core/numbers/NumberAdvisor.h"
#include "gui/app/PageControl.h"
#include "gui/casting/CastingFixture.h"

using namespace Qt::Literals::StringLiterals;
using testsupport::CastingFixture;

namespace {

const QString kBefore = u"上一次的卦象"_s;

/// The report box's text for a cast made by the program's engine at the fixture's casting moment.
QString engineReport(const hexagram::CastInput& input)
{
    const hexagram::HexagramEngine engine(CastingFixture::castMoment(), u"http://127.0.0.1:9/"_s);
    const auto result = engine.castAndReport(input);
    EXPECT_TRUE(result.ok());
    return result.ok() ? QString(result->report).replace(u"\r\n"_s, u"\n"_s) : QString();
}

void showActive(CastingFixture& f)
{
    f.window->show();
    f.window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.window.get()));
    f.window->mainJia()->setCurrentIndex(2);
}

} // namespace

TEST(CastingMethods, ChoosingAMethodSetsTheStateAndThePage)
{
    CastingFixture f;
    f.cast().tossCount = 4;
    f.cast().castLineCode = u"1212"_s;
    f.cast().castMovingLines = {2};
    f.cast().castLines = QStringList({u"1"_s, u"2"_s, QString(), QString(), QString(), QString()});
    struct Case
    {
        int method;
        int page;
        bool resets;
    };
    const Case cases[] = {{1, 1, false}, {2, 1, false}, {4, 2, true}, {3, 1, false}, {5, 3, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        f.chooseMethod(c.method);
        EXPECT_EQ(f.cast().castingMethod, c.method);
        EXPECT_EQ(f.guaJiaPage(), c.page);
        if (c.resets) {
            EXPECT_EQ(f.cast().tossCount, 0);
            EXPECT_TRUE(f.cast().castLineCode.isEmpty());
            EXPECT_TRUE(f.cast().castMovingLines.isEmpty());
        }
        // The hand-entered lines survive every choice.
        EXPECT_EQ(f.cast().castLines.value(1), u"2"_s);
    }
}

TEST(CastingMethods, FocusGoesToTheInputBoxWhichSelectsItsText)
{
    CastingFixture f;
    showActive(f);
    f.page()->numberBox()->setText(u"12345"_s);
    f.chooseMethod(1);
    EXPECT_TRUE(f.page()->issueBox()->hasFocus());
    EXPECT_TRUE(f.page()->issueBox()->selectedText().isEmpty()); // an empty box has nothing to select
    f.chooseMethod(2);
    ASSERT_TRUE(f.page()->numberBox()->hasFocus());
    EXPECT_EQ(f.page()->numberBox()->selectedText(), u"12345"_s);

    // A click into the box also ends with the whole text selected.
    f.page()->issueBox()->setText(u"2014001"_s);
    QTest::mouseClick(f.page()->issueBox(), Qt::LeftButton, {}, QPoint(5, 5));
    QApplication::processEvents();
    EXPECT_TRUE(f.page()->issueBox()->hasFocus());
    EXPECT_EQ(f.page()->issueBox()->selectedText(), u"2014001"_s);
}

TEST(Predict, ChecksTheIssueAndTheNumberBeforeCasting)
{
    CastingFixture f;
    showActive(f);
    const QString badIssue = QString::fromUtf16(casting::BAD_ISSUE_MESSAGE);
    const QString badNumber = QString::fromUtf16(casting::BAD_NUMBER_MESSAGE);
    struct Case
    {
        int method;
        const char* text;
        bool ok;
    };
    const Case cases[] = {
        {1, "2014001", true},     {1, " 2014001 ", true}, {1, "2013365", false}, {1, "201401", false},
        {1, "20140011", false},   {2, "7", true},         {2, "0007", true},     {2, "", false},
        {2, "0", false},          {2, "-5", false},       {2, "3.5", false},     {2, "12a", false},
        {2, "2147483648", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.method) + " '" + c.text + "'");
        f.chooseMethod(c.method);
        QLineEdit* box = c.method == 1 ? f.page()->issueBox() : f.page()->numberBox();
        box->setText(QString::fromUtf8(c.text));
        f.page()->reportBox()->setPlainText(kBefore);
        f.page()->guaJia()->setCurrentIndex(0);
        f.page()->predictButton()->setFocus();
        f.predict();
        EXPECT_EQ(f.guaJiaPage(), 1); // shown before the check
        if (c.ok) {
            EXPECT_NE(f.report(), kBefore);
            EXPECT_TRUE(f.report().contains(u"起卦参数："_s + QString::fromUtf8(c.text)));
        } else {
            EXPECT_EQ(f.status(), c.method == 1 ? badIssue : badNumber);
            EXPECT_EQ(f.report(), kBefore);
            EXPECT_TRUE(box->hasFocus());
        }
    }
}

TEST(Predict, FullPredictionOnTheRealHistory)
{
    CastingFixture f(true);
    f.chooseMethod(1);
    f.page()->issueBox()->setText(u"2014001"_s);
    f.predict();

    hexagram::CastInput input;
    input.method = hexagram::CastingMethod::IssueNumber;
    input.issueText = u"2014001"_s;
    EXPECT_EQ(f.report(), engineReport(input));
    EXPECT_TRUE(f.report().contains(u"天风姤"_s)); // the worked example: 2014001 at 2014-03-20 10:00

    const auto expected = numbers::runRecommendation(1, f.root.paths, u"http://127.0.0.1:9/"_s, CastingFixture::SEED);
    ASSERT_TRUE(expected.hasHistory);
    EXPECT_EQ(f.page()->redBox()->text(), expected.redText);
    EXPECT_EQ(f.page()->blueBox()->text(), expected.blueText);
    EXPECT_EQ(f.page()->betsBox()->toPlainText(), QString(expected.betsText).replace(u"\r\n"_s, u"\n"_s));
    EXPECT_EQ(f.status(), expected.statusTexts.last());
}

TEST(Predict, DateCastUsesTheForecastDateAtTheDrawingTime)
{
    CastingFixture f;
    f.chooseMethod(3);
    f.page()->forecastDateBox()->setDate(QDate(2014, 3, 23));
    f.predict();
    hexagram::CastInput input;
    input.forecastDate = QDate(2014, 3, 23);
    EXPECT_EQ(f.report(), engineReport(input));
    EXPECT_TRUE(f.report().contains(u"起卦参数：2014年3月23日21时30分1秒"_s));
}

TEST(Predict, IncompleteLineCastsKeepTheReportAndTheState)
{
    CastingFixture f;
    f.page()->reportBox()->setPlainText(kBefore);

    f.chooseMethod(4);
    f.cast().castLineCode = u"121"_s;
    f.cast().castMovingLines = {2};
    f.cast().tossCount = 3;
    f.predict();
    EXPECT_EQ(f.status(), QString::fromUtf16(casting::TOSS_INCOMPLETE_MESSAGE));
    EXPECT_EQ(f.cast().castLineCode, u"121"_s);
    EXPECT_EQ(f.cast().castMovingLines, QList<int>({2}));
    EXPECT_EQ(f.guaJiaPage(), 2);

    f.chooseMethod(5);
    for (int k : {1, 2, 3, 5, 6})
        f.chooseLine(k, k == 2 ? u"○全背面"_s : u"∥两个背"_s);
    f.predict();
    EXPECT_EQ(f.status(), QString::fromUtf16(casting::LINES_INCOMPLETE_MESSAGE));
    EXPECT_EQ(f.cast().castLineCode, u"212"_s);
    EXPECT_EQ(f.cast().castMovingLines, QList<int>({2}));
    EXPECT_EQ(f.report(), kBefore);
    EXPECT_EQ(f.guaJiaPage(), 3);
}

TEST(CastingPage, DateBoxesStartAtTheNextDrawDayAndAWholeMinute)
{
    struct Case
    {
        QDateTime now;
        QDate forecast;
    };
    const Case cases[] = {
        {QDateTime(QDate(2014, 3, 19), QTime(10, 0, 49)), QDate(2014, 3, 20)}, // Wednesday: Thursday's draw
        {QDateTime(QDate(2014, 3, 20), QTime(21, 29, 5)), QDate(2014, 3, 20)}, // Thursday before the draw
        {QDateTime(QDate(2014, 3, 20), QTime(21, 30, 0)), QDate(2014, 3, 23)}, // after it: Sunday
        // The program's real clock gives UTC+8; the boxes show its fields whatever the machine's zone.
        {QDateTime(QDate(2014, 3, 20), QTime(10, 0), QTimeZone(8 * 3600)), QDate(2014, 3, 20)},
        {QDateTime(QDate(2014, 3, 21), QTime(1, 15), QTimeZone(8 * 3600)), QDate(2014, 3, 23)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.now.toString(Qt::ISODate).toStdString());
        testsupport::MainWindowFixture f({}, [now = c.now] { return now; });
        gui::CastingPage* page = f.window->castingPage();
        EXPECT_EQ(page->forecastDateBox()->date(), c.forecast);
        // The box shows minutes only, so it holds no seconds that would reach the report unseen.
        const QDateTime shown = page->castDateBox()->dateTime();
        EXPECT_EQ(shown.date(), c.now.date());
        EXPECT_EQ(shown.time(), QTime(c.now.time().hour(), c.now.time().minute()));
        EXPECT_EQ(page->castMoment().offsetFromUtc(), 8 * 3600);
        EXPECT_EQ(page->castMoment().time(), shown.time());
    }
}

TEST(CastingPage, CastDateFollowsTheClockUntilTheUserSetsIt)
{
    // The clock is the fixture's own: it stands still until the test moves it.
    auto now = std::make_shared<QDateTime>(QDate(2014, 3, 20), QTime(10, 0), QTimeZone(8 * 3600));
    testsupport::MainWindowFixture f({}, [now] { return *now; });
    testsupport::writeDrawDatabase(f.root.paths, testsupport::realDraws());
    gui::CastingPage* page = f.window->castingPage();
    gui::CastingController* controller = page->castingController();
    ASSERT_TRUE(controller->castDateFollowsClock());
    EXPECT_EQ(page->castDateBox()->dateTime().time(), QTime(10, 0));

    // Minutes later the box has moved on by itself.
    *now = now->addSecs(17 * 60 + 42);
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->castDateBox()->dateTime().time() == QTime(10, 17); }, 5000));

    // A cast made at once after the clock moved on reports the moment it was made, not the box's old one.
    *now = now->addSecs(3 * 3600);
    page->predictButton()->click();
    EXPECT_EQ(page->castDateBox()->dateTime().time(), QTime(13, 17));
    const QString report = page->reportBox()->toPlainText();
    EXPECT_TRUE(report.contains(u"预测时间:2014年3月20日13时"_s)) << report.toStdString();

    // The user's moment stands: the clock no longer moves the box.
    page->castDateBox()->setDateTime(QDateTime(QDate(2014, 1, 2), QTime(8, 30), Qt::UTC));
    EXPECT_FALSE(controller->castDateFollowsClock());
    *now = now->addSecs(3600);
    page->predictButton()->click();
    EXPECT_EQ(page->castDateBox()->dateTime(), QDateTime(QDate(2014, 1, 2), QTime(8, 30), Qt::UTC));
    EXPECT_TRUE(page->reportBox()->toPlainText().contains(u"预测时间:2014年1月2日8时"_s));
}

TEST(Predict, ARefusalStaysOnTheStatusLineUntilTheUserActs)
{
    CastingFixture f;
    f.window->mainJia()->setCurrentIndex(2);
    f.window->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.window.get()));
    f.chooseMethod(1);
    f.page()->issueBox()->setText(u"201401"_s);
    f.predict();
    const QString refused = u"对不起，您输入的期号不正确，请以2014001的格式输入；"_s;
    EXPECT_EQ(f.status(), refused);
    EXPECT_FALSE(f.page()->issueBox()->styleSheet().isEmpty()) << "the refused box is marked";

    // The retry in the background writes the status line meanwhile: the refusal stays.
    f.context->statusTitle().setText(u"正在获取第2026097期开奖数据..."_s);
    EXPECT_EQ(f.status(), refused);
    EXPECT_TRUE(f.context->statusTitle().holdsError());

    // Typing is acting: the newest background text shows, and the box loses its mark.
    QTest::keyClick(f.page()->issueBox(), Qt::Key_1);
    EXPECT_EQ(f.status(), u"正在获取第2026097期开奖数据..."_s);
    EXPECT_TRUE(f.page()->issueBox()->styleSheet().isEmpty());
    EXPECT_FALSE(f.context->statusTitle().holdsError());
}
