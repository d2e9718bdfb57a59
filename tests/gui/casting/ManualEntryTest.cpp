#include <gtest/gtest.h>

#include <QTest>

#include "core/hexagram/HexagramEngine.h"
#include "gui/app/PageControl.h"
#include "gui/casting/CastingFixture.h"
#include "gui/casting/LinePictures.h"

using namespace Qt::Literals::StringLiterals;
using testsupport::CastingFixture;

namespace {

struct ManualFixture : CastingFixture
{
    explicit ManualFixture(bool withHistory = false) : CastingFixture(withHistory) { chooseMethod(5); }

    QLabel* picture(int k) const { return page()->manualLinePicture(k); }
    bool blinking(int k) const { return controller()->linePictures()->isBlinking(picture(k)); }
    void finish() const { page()->finishManualButton()->click(); }
};

} // namespace

TEST(ManualEntry, ChoicesSetTheLineItsPictureAndTheMovingLines)
{
    ManualFixture f;
    EXPECT_EQ(f.picture(3)->objectName(), u"图片框11"_s);
    f.chooseLine(3, u"○全背面"_s);
    f.chooseLine(3, u"○全背面"_s);
    EXPECT_EQ(f.cast().castMovingLines, QList<int>({3}));
    EXPECT_EQ(f.cast().castLines.value(2), u"1"_s);
    EXPECT_EQ(gui::LinePictures::backsShown(f.picture(3)), 3);
    EXPECT_TRUE(f.blinking(3));

    f.chooseLine(3, u"×全字面"_s);
    EXPECT_EQ(f.cast().castMovingLines, QList<int>({3}));
    EXPECT_TRUE(f.blinking(3));
    f.chooseLine(3, u"∥两个背"_s);
    EXPECT_TRUE(f.cast().castMovingLines.isEmpty());
    EXPECT_EQ(f.cast().castLines.value(2), u"2"_s);
    EXPECT_FALSE(f.blinking(3));
    EXPECT_EQ(f.picture(3)->pixmap().cacheKey(), gui::LinePictures::frame(2, false).cacheKey());

    // No selection empties the line and its picture.
    f.chooseLine(3, u"no such item"_s);
    EXPECT_TRUE(f.cast().castLines.value(2).isEmpty());
    EXPECT_TRUE(f.picture(3)->pixmap().isNull());
}

TEST(ManualEntry, FinishWithALineUnsetSaysSoAndPointsAtTheLine)
{
    ManualFixture f;
    f.window->mainJia()->setCurrentIndex(2);
    f.window->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.window.get()));
    for (int k : {1, 2, 3, 5, 6})
        f.chooseLine(k, u"＼一个背"_s);
    f.finish();
    EXPECT_EQ(f.guaJiaPage(), 3);
    EXPECT_EQ(f.status(), u"对不起，请装全卦象，卦象未装全，请检查..."_s);
    EXPECT_TRUE(f.page()->manualLineBox(4)->hasFocus());
    EXPECT_TRUE(f.report().isEmpty());
}

TEST(ManualEntry, ChoosingTheMethodAgainShowsTheLinesAsTheyNowCast)
{
    ManualFixture f;
    f.chooseLine(2, u"○全背面"_s);
    f.chooseLine(4, u"×全字面"_s);
    f.chooseLine(5, u"∥两个背"_s);
    ASSERT_TRUE(f.blinking(2));
    ASSERT_TRUE(f.blinking(4));
    // The moving lines are emptied: the boxes and pictures show the still lines that will be cast.
    f.chooseMethod(5);
    EXPECT_TRUE(f.cast().castMovingLines.isEmpty());
    for (int k : {2, 4, 5})
        EXPECT_FALSE(f.blinking(k)) << k;
    EXPECT_EQ(f.page()->manualLineBox(2)->currentText(), u"＼一个背"_s);
    EXPECT_EQ(gui::LinePictures::backsShown(f.picture(2)), 1);
    EXPECT_EQ(f.page()->manualLineBox(4)->currentText(), u"∥两个背"_s);
    EXPECT_EQ(gui::LinePictures::backsShown(f.picture(4)), 2);
    EXPECT_EQ(f.page()->manualLineBox(5)->currentText(), u"∥两个背"_s);
    EXPECT_EQ((QStringList{f.cast().castLines.value(1), f.cast().castLines.value(3)}), (QStringList{u"1"_s, u"2"_s}));
    EXPECT_TRUE(f.page()->manualLineBox(1)->currentText().isEmpty());
}

TEST(ManualEntry, FinishCastsTheSixLinesAndAgainWithoutMovingLinesAfterChoosingTheMethodAgain)
{
    ManualFixture f(true);
    const QString items[6] = {u"＼一个背"_s, u"∥两个背"_s, u"○全背面"_s, u"＼一个背"_s, u"×全字面"_s, u"∥两个背"_s};
    for (int k = 1; k <= 6; ++k)
        f.chooseLine(k, items[k - 1]);
    f.finish();
    EXPECT_EQ(f.cast().castLineCode, u"121122"_s);
    EXPECT_EQ(f.cast().castMovingLines, QList<int>({3, 5}));
    EXPECT_EQ(f.guaJiaPage(), 1);
    EXPECT_FALSE(f.page()->redBox()->text().isEmpty());

    const hexagram::HexagramEngine engine(CastingFixture::castMoment(), u"http://127.0.0.1:9/"_s);
    hexagram::CastInput input;
    input.method = hexagram::CastingMethod::ManualEntry;
    input.lineCode = u"121122"_s;
    input.movingLines = {3, 5};
    EXPECT_EQ(f.report(), engine.castAndReport(input)->report.replace(u"\r\n"_s, u"\n"_s));

    f.chooseMethod(5);
    f.finish();
    input.movingLines.clear();
    EXPECT_EQ(f.cast().castLineCode, u"121122"_s);
    EXPECT_EQ(f.report(), engine.castAndReport(input)->report.replace(u"\r\n"_s, u"\n"_s));
}
