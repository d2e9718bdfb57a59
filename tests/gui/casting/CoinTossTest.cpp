#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <utility>
#include <vector>

#include "core/numbers/NumberAdvisor.h"
#include "gui/app/PageControl.h"
#include "gui/app/Pictures.h"
#include "gui/casting/CastingFixture.h"
#include "gui/casting/CoinToss.h"
#include "gui/casting/LinePictures.h"

using namespace Qt::Literals::StringLiterals;
using testsupport::CastingFixture;

namespace {

/// Method 4 chosen; every random number is the low end of its range (calls are recorded).
struct TossFixture : CastingFixture
{
    explicit TossFixture(bool withHistory = false) : CastingFixture(withHistory)
    {
        chooseMethod(4);
        toss()->setRandom([this](int low, int high) {
            draws.emplace_back(low, high);
            return low;
        });
    }

    gui::CoinToss* toss() const { return controller()->coinToss(); }
    gui::LinePictures* lines() const { return controller()->linePictures(); }
    QAbstractButton* startButton() const { return page()->startTossButton(); }
    QAbstractButton* stopButton() const { return page()->stopTossButton(); }
    bool showsBack(int coin) const
    {
        return page()->coin(coin)->pixmap().cacheKey() == gui::pictures::coinBack().cacheKey();
    }

    /// One toss that ends with `backs` coins showing their back, stopped with the stop button. No event loop
    /// runs in between, so the coin timers never tick: the flips are the test's own.
    void tossWithBacks(int backs)
    {
        startButton()->click();
        for (int coin = 0; coin < 3; ++coin) {
            if (showsBack(coin) != (coin < backs))
                toss()->flipCoin(coin);
        }
        stopButton()->click();
    }

    std::vector<std::pair<int, int>> draws;
};

} // namespace

TEST(CoinToss, StartDrawsThePeriodsAndSwitchesTheButtons)
{
    TossFixture f;
    const int values[] = {4321, 3, 1, 2};
    f.toss()->setRandom([&f, &values](int low, int high) {
        f.draws.emplace_back(low, high);
        return values[f.draws.size() - 1];
    });
    f.startButton()->click();
    const std::vector<std::pair<int, int>> ranges = {{1000, 5000}, {1, 3}, {1, 3}, {1, 3}};
    EXPECT_EQ(f.draws, ranges);
    EXPECT_EQ(f.page()->tossStopTimer()->interval(), 4321);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(f.page()->coinTimer(i)->interval(), values[i + 1]);
        EXPECT_TRUE(f.page()->coinTimer(i)->isActive());
    }
    EXPECT_TRUE(f.page()->tossStopTimer()->isActive());
    EXPECT_FALSE(f.startButton()->isEnabled());
    EXPECT_TRUE(f.stopButton()->isEnabled());
    EXPECT_EQ(f.cast().tossCount, 1);
}

TEST(CoinToss, CoinsFlipBetweenFaceAndBack)
{
    TossFixture f;
    // The window starts with face, back, face.
    EXPECT_FALSE(f.showsBack(0));
    EXPECT_TRUE(f.showsBack(1));
    EXPECT_EQ(f.toss()->backsShown(), 1);
    f.toss()->flipCoin(0);
    f.toss()->flipCoin(1);
    EXPECT_TRUE(f.showsBack(0));
    EXPECT_EQ(f.page()->coin(1)->pixmap().cacheKey(), gui::pictures::coinFace().cacheKey());
    // A coin with no picture shows the face after its flip.
    f.page()->coin(2)->clear();
    f.toss()->flipCoin(2);
    EXPECT_EQ(f.page()->coin(2)->pixmap().cacheKey(), gui::pictures::coinFace().cacheKey());
}

TEST(CoinToss, ThreeFacesGiveAMovingOldYinAndThreeBacksOnTossFiveAMovingOldYang)
{
    TossFixture f;
    f.tossWithBacks(0);
    EXPECT_EQ(f.cast().castLineCode, u"2"_s);
    EXPECT_EQ(f.cast().castMovingLines, QList<int>({1}));
    QLabel* line1 = f.page()->tossLinePicture(1);
    EXPECT_EQ(line1->objectName(), u"图片框6"_s);
    EXPECT_EQ(gui::LinePictures::backsShown(line1), 0);
    EXPECT_TRUE(f.lines()->isBlinking(line1));
    EXPECT_TRUE(f.startButton()->isEnabled());
    EXPECT_FALSE(f.stopButton()->isEnabled());
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(f.page()->coinTimer(i)->isActive());
    EXPECT_FALSE(f.page()->tossStopTimer()->isActive());

    for (int backs : {1, 2, 1, 3})
        f.tossWithBacks(backs);
    EXPECT_EQ(f.cast().castLineCode, u"21211"_s);
    EXPECT_EQ(f.cast().castMovingLines, QList<int>({1, 5}));
    QLabel* line5 = f.page()->tossLinePicture(5);
    EXPECT_EQ(line5->objectName(), u"图片框2"_s);
    EXPECT_EQ(gui::LinePictures::backsShown(line5), 3);
    EXPECT_TRUE(f.lines()->isBlinking(line5));
    const qint64 key = line5->pixmap().cacheKey();
    EXPECT_TRUE(key == gui::LinePictures::frame(3, false).cacheKey() ||
                key == gui::LinePictures::frame(3, true).cacheKey());
    EXPECT_FALSE(f.lines()->isBlinking(f.page()->tossLinePicture(4)));
    EXPECT_EQ(f.page()->tossLinePicture(4)->pixmap().cacheKey(), gui::LinePictures::frame(1, false).cacheKey());
}

TEST(CoinToss, SixthTossPredictsAndFinishesTheCoinCast)
{
    TossFixture f(true);
    for (int backs : {2, 1, 3, 1, 0, 2})
        f.tossWithBacks(backs);
    EXPECT_EQ(f.cast().castLineCode, u"211122"_s);
    EXPECT_EQ(f.cast().castMovingLines, QList<int>({3, 5}));
    EXPECT_FALSE(f.startButton()->isEnabled());
    EXPECT_FALSE(f.stopButton()->isEnabled());
    EXPECT_EQ(f.guaJiaPage(), 1);
    EXPECT_TRUE(f.report().contains(u"模拟摇卦起卦"_s));
    const auto expected = numbers::runRecommendation(4, f.root.paths, u"http://127.0.0.1:9/"_s, CastingFixture::SEED);
    EXPECT_EQ(f.page()->redBox()->text(), expected.redText);

    // Choosing the method again empties the cast but the finished toss stays finished.
    f.chooseMethod(4);
    EXPECT_FALSE(f.startButton()->isEnabled());
    f.predict();
    EXPECT_EQ(f.status(), u"对不起，请摇至六次方成一卦"_s);
}

TEST(CoinToss, TheStopTimerEndsATossByItself)
{
    TossFixture f;
    f.startButton()->click(); // stop timer 1000 ms, coins every 1 ms
    QSignalSpy stopped(f.page()->tossStopTimer(), &QTimer::timeout);
    ASSERT_TRUE(stopped.wait(4000));
    EXPECT_FALSE(f.toss()->isTossing());
    EXPECT_FALSE(f.stopButton()->isEnabled());
    ASSERT_EQ(f.cast().castLineCode.size(), 1);
    const int backs = f.toss()->backsShown();
    EXPECT_EQ(f.cast().castLineCode, backs % 2 == 1 ? u"1"_s : u"2"_s);
    EXPECT_EQ(gui::LinePictures::backsShown(f.page()->tossLinePicture(1)), backs);
}

TEST(CoinToss, ChangingTheMethodEndsARunningTossWithoutALine)
{
    TossFixture f;
    f.tossWithBacks(3);
    f.startButton()->click();
    f.chooseMethod(3);
    EXPECT_FALSE(f.toss()->isTossing());
    EXPECT_FALSE(f.page()->tossStopTimer()->isActive());
    EXPECT_TRUE(f.startButton()->isEnabled());
    EXPECT_FALSE(f.stopButton()->isEnabled());
    EXPECT_EQ(f.cast().tossCount, 1);
    EXPECT_EQ(f.cast().castLineCode, u"1"_s);
    EXPECT_EQ(gui::LinePictures::backsShown(f.page()->tossLinePicture(2)), -1);
}

TEST(LinePictures, MovingLinesBlinkRedAndBlueEvery70Ms)
{
    CastingFixture f;
    gui::LinePictures* lines = f.controller()->linePictures();
    EXPECT_EQ(lines->blinkTimer()->interval(), 70);
    QLabel* box = f.page()->manualLinePicture(1);
    lines->show(box, 0);
    const qint64 first = box->pixmap().cacheKey();
    QSignalSpy ticked(lines->blinkTimer(), &QTimer::timeout);
    ASSERT_TRUE(ticked.wait(1000));
    const qint64 second = box->pixmap().cacheKey();
    EXPECT_NE(first, second);
    const qint64 red = gui::LinePictures::frame(0, false).cacheKey();
    const qint64 blue = gui::LinePictures::frame(0, true).cacheKey();
    EXPECT_TRUE((first == red && second == blue) || (first == blue && second == red));
    EXPECT_EQ(gui::LinePictures::frame(0, false).toImage().pixelColor(0, 0), QColor(255, 0, 0));
    EXPECT_EQ(gui::LinePictures::frame(0, true).toImage().pixelColor(0, 0), QColor(0, 0, 255));
    // With no moving line left the timer rests.
    lines->show(box, 2);
    EXPECT_FALSE(lines->blinkTimer()->isActive());
    lines->show(box, -1);
    EXPECT_TRUE(box->pixmap().isNull());
}
