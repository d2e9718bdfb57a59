#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "core/numbers/NumberFilter.h"
#include "core/numbers/ShrinkFilter.h"
#include "core/plans/PlanStore.h"
#include "gui/GuiFixtures.h"
#include "gui/app/PageControl.h"
#include "gui/app/PictureButton.h"
#include "gui/casting/CastingPage.h"
#include "gui/numbers/BetListView.h"
#include "gui/numbers/ShrinkDialog.h"
#include "gui/numbers/ShrinkLauncher.h"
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
    EXPECT_FALSE(page->shrinkButton()->isEnabled());
}

TEST(WheelPage, GoesThroughTheShrinkPanelAndBackThenSavesTheResult)
{
    testsupport::MainWindowFixture f;
    testsupport::writeDrawDatabase(f.root.paths, testsupport::realDraws());
    QTemporaryDir settings;
    gui::CastingPage* casting = f.window->castingPage();
    casting->redBox()->setText(u"01,04,05,09,12,16,20,22,26,31,32,33"_s);
    casting->blueBox()->setText(u"04,11"_s);
    f.find<QAbstractButton>(u"旋转矩阵"_s)->click();
    gui::WheelPage* page = casting->wheelPage();
    ASSERT_NE(page, nullptr);
    page->shrinkLauncher()->setSettingsFile(settings.filePath(u"shrink.ini"_s));
    auto* guarantee = f.find<QComboBox>(u"旋转矩阵保证框"_s);
    guarantee->setCurrentIndex(guarantee->findText(u"中6保4"_s));
    page->makeButton()->click();
    const numbers::BetList wheel = page->betList()->bets();
    const QString comparison = page->comparisonLabel()->text();
    const QString promise = page->promiseLabel()->text();
    ASSERT_EQ(wheel.count(), 12u); // 6 bets for each of the two blues

    page->shrinkButton()->click();
    gui::ShrinkDialog* dialog = page->shrinkLauncher()->dialog();
    ASSERT_NE(dialog, nullptr);
    const auto settle = [&] { return QTest::qWaitFor([&] { return !dialog->isComputing(); }, 60000); };
    dialog->rangeBox(numbers::ShrinkKind::Blue)->setText(u"04"_s);
    dialog->rangeBox(numbers::ShrinkKind::Sum)->setText(u"60-120"_s);
    ASSERT_TRUE(settle());

    // The panel keeps what the core keeps of the wheel.
    const auto history = testsupport::valueOf(numbers::loadDrawnBets(f.root.paths));
    const numbers::ShrinkFilter filter({*numbers::ShrinkCondition::parse(numbers::ShrinkKind::Sum, u"60-120"_s),
                                        *numbers::ShrinkCondition::parse(numbers::ShrinkKind::Blue, u"04"_s)},
                                       history.back().reds);
    const numbers::BetList kept = filter.filterBets(wheel);
    ASSERT_GT(kept.count(), 0u);
    ASSERT_LT(kept.count(), 6u);
    EXPECT_EQ(dialog->result().text(), kept.text());

    // Applied: the wheel page lists the result and no longer promises the guarantee; the way back brings
    // the whole wheel and its texts back.
    dialog->applyButton()->click();
    EXPECT_EQ(page->betList()->bets().text(), kept.text());
    EXPECT_EQ(page->costLabel()->text(), numbers::NumberFilter::resultLabel(kept.count()));
    EXPECT_EQ(page->comparisonLabel()->text(), comparison + u"，缩水后 %1 注"_s.arg(kept.count()));
    EXPECT_TRUE(page->promiseLabel()->text().startsWith(u"缩水后不再保证中6保4"_s));
    ASSERT_TRUE(dialog->restoreButton()->isEnabled());
    dialog->restoreButton()->click();
    EXPECT_EQ(page->betList()->bets().text(), wheel.text());
    EXPECT_EQ(page->comparisonLabel()->text(), comparison);
    EXPECT_EQ(page->promiseLabel()->text(), promise);
    EXPECT_FALSE(dialog->restoreButton()->isEnabled());

    // Saved from the panel: the plan holds the result.
    QSignalSpy finished(page, &gui::WheelPage::workFinished);
    dialog->saveButton()->click();
    ASSERT_TRUE(finished.wait(60000));
    EXPECT_EQ(page->resultBox()->toPlainText(), u"方案保存成功！"_s);
    plans::PlanStore store(f.root.paths, testsupport::fixedNow());
    const auto rows = testsupport::valueOf(store.planRows());
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(testsupport::valueOf(store.planResult(QString::number(rows[0].id))), kept.text());

    // A new wheel closes the panel that was cutting the old one.
    page->makeButton()->click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return page->shrinkLauncher()->dialog() == nullptr; }, 10000));
    EXPECT_EQ(page->betList()->bets().text(), wheel.text());
}
