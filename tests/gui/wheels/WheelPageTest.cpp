#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>

#include "core/plans/PlanStore.h"
#include "gui/GuiFixtures.h"
#include "gui/app/PageControl.h"
#include "gui/app/PictureButton.h"
#include "gui/casting/CastingPage.h"
#include "gui/numbers/BetListView.h"
#include "gui/wheels/WheelPage.h"
#include "support/DrawFixtures.h"
#include "support/ResultCheck.h"

using namespace Qt::Literals::StringLiterals;

TEST(WheelPage, ShowsTheRecommendedNumbersWheelWithItsSavingThenSavesAndBacktestsIt)
{
    testsupport::MainWindowFixture f;
    testsupport::writeDrawDatabase(f.root.paths, testsupport::realDraws());
    gui::CastingPage* casting = f.window->castingPage();
    casting->redBox()->setText(u"01,02,03,04,05,06,07,08,09,10,11,12"_s);
    casting->blueBox()->setText(u"07"_s);

    f.find<QAbstractButton>(u"旋转矩阵"_s)->click();
    gui::WheelPage* page = casting->wheelPage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(casting->guaJia()->currentWidget(), page);
    EXPECT_EQ(f.find<QLineEdit>(u"旋转矩阵红号框"_s)->text(), casting->redBox()->text());

    // 中5保5 on twelve reds: 132 bets for 924.
    auto* guarantee = f.find<QComboBox>(u"旋转矩阵保证框"_s);
    guarantee->setCurrentIndex(guarantee->findText(u"中5保5"_s));
    f.find<QAbstractButton>(u"生成矩阵"_s)->click();
    EXPECT_EQ(page->betList()->bets().count(), 132u);
    EXPECT_EQ(f.find<QLabel>(u"旋转矩阵对比"_s)->text(), u"复式 924 注 → 旋转矩阵 132 注，节省 86%"_s);
    EXPECT_TRUE(f.find<QLabel>(u"旋转矩阵注数"_s)->text().contains(u"合计组成:132注"_s));
    EXPECT_TRUE(f.find<QLabel>(u"旋转矩阵说明"_s)->text().contains(u"不保证"_s));

    QSignalSpy finished(page, &gui::WheelPage::workFinished);
    page->saveButton()->click();
    ASSERT_TRUE(finished.wait(60000));
    EXPECT_EQ(page->resultBox()->toPlainText(), u"方案保存成功！"_s);
    plans::PlanStore store(f.root.paths, testsupport::fixedNow());
    const auto rows = testsupport::valueOf(store.planRows());
    ASSERT_EQ(rows.size(), 1);

    page->backtestButton()->click();
    ASSERT_TRUE(finished.wait(60000));
    EXPECT_TRUE(page->resultBox()->toPlainText().startsWith(u"回测范围"_s))
        << page->resultBox()->toPlainText().toStdString();

    // A refusal is shown in place of the list, and nothing can be saved.
    f.find<QLineEdit>(u"旋转矩阵红号框"_s)->setText(u"01,02,03,04,05,06"_s);
    f.find<QAbstractButton>(u"生成矩阵"_s)->click();
    EXPECT_TRUE(page->betList()->bets().isEmpty());
    EXPECT_TRUE(f.find<QLabel>(u"旋转矩阵注数"_s)->text().contains(u"7 到 20 个红球"_s));
    EXPECT_FALSE(page->saveButton()->isEnabled());
}
