#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>

#include "core/common/OleDateTime.h"
#include "gui/GuiFixtures.h"
#include "gui/casting/CastingPage.h"
#include "gui/numbers/BetListView.h"
#include "gui/plans/PlansController.h"

using namespace Qt::Literals::StringLiterals;

namespace {

struct PlansFixture : testsupport::MainWindowFixture
{
    PlansFixture() { window->setFeaturesEnabled(true); }

    plans::PlanStore& store() { return context->planStore(); }
    QString status() const { return find<QLabel>(u"tsLable"_s)->text(); }
    QTreeWidget* list() const { return find<QTreeWidget>(u"超级列表框1"_s); }
    QPlainTextEdit* resultBox() const { return find<QPlainTextEdit>(u"编辑框1"_s); }

    /// Clicks "s_savrfaButton" and waits until the save has ended.
    void save()
    {
        QSignalSpy finished(window->plansController(), &gui::PlansController::saveFinished);
        find<QAbstractButton>(u"s_savrfaButton"_s)->click();
        if (finished.isEmpty()) {
            ASSERT_TRUE(finished.wait(30000));
        }
    }

    void openPage()
    {
        find<QAbstractButton>(u"s_lsfaButton"_s)->click();
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    QStringList listedIds() const
    {
        QStringList ids;
        for (int i = 0; i < list()->topLevelItemCount(); ++i)
            ids << list()->topLevelItem(i)->text(0);
        return ids;
    }

    void clickRow(int row)
    {
        QTreeWidgetItem* item = list()->topLevelItem(row);
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, list()->visualItemRect(item).center());
    }

    /// Clicks `button` giving `answer` to the one question it must ask, with this text and caption.
    void clickAnswering(const QString& button, bool answer, const QString& question, const QString& caption)
    {
        prompter.asked.clear();
        prompter.captions.clear();
        prompter.answers = {answer};
        find<QAbstractButton>(button)->click();
        EXPECT_EQ(prompter.asked, QStringList{question});
        EXPECT_EQ(prompter.captions, QStringList{caption});
    }
    void deleteAnswering(bool answer)
    {
        clickAnswering(u"s_deletePlanButton"_s, answer, u"确定删除当前选择的历史方案嘛？删除后无法恢复！！"_s,
                       u"方案删除？"_s);
    }
    void clearAnswering(bool answer)
    {
        clickAnswering(u"s_clearPlanButton"_s, answer, u"是否清除当前全部历史方案？清除将无法恢复！！"_s,
                       u"是否清除方案？"_s);
    }

    void addPlans(int n)
    {
        for (int i = 1; i <= n; ++i)
            ASSERT_TRUE(store().insertPlan({0, u"针对201403%1期预测方案"_s.arg(i), u"2014-3-7-9:5:0"_s,
                                            u"201403%1"_s.arg(i), 3, u"0%1 05 12 20 23 31|07\r\n"_s.arg(i)}));
    }
};

} // namespace

TEST(PlansController, SavesTheBetsAsAPlanForTheNextIssue)
{
    PlansFixture f;
    testsupport::writeDrawDatabase(
        f.root.paths, {testsupport::makeDraw(1, u"2014033"_s, u"2014-03-23"_s, u"02 03 04 06 07 08"_s, u"01"_s),
                       testsupport::makeDraw(2, u"2014034"_s, u"2014-03-25"_s, u"01 05 12 20 23 31"_s, u"07"_s)});
    f.find<QPlainTextEdit>(u"g_Xiang_Box"_s)->setPlainText(u"卦象"_s);
    f.context->cast().castingMethod = 2;
    const QString bets = u"01 02 03 04 05 06|07\r\n01 02 03 04 05 07|07\r\n"_s;
    f.window->castingPage()->betListBox()->setText(bets);
    f.save();
    EXPECT_EQ(f.status(), u"方案保存成功！"_s);
    auto rows = f.store().planRows();
    ASSERT_EQ(rows.size(), 1);
    const plans::PlanRecord first = f.store().planById(QString::number(rows[0].id));
    EXPECT_EQ(first.pqhao, u"2014035"_s);
    EXPECT_EQ(first.pname, u"针对2014035期预测方案"_s);
    EXPECT_EQ(first.pfs, 2);
    EXPECT_EQ(first.presult, bets);
    const auto saved = common::parseDateTimeText(first.ptime);
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(*saved, testsupport::fixedNow()) << "saved at the window's clock";

    // A second save, with "haolist" empty: the next id, the same name, no bets.
    f.window->castingPage()->betListBox()->clear();
    f.save();
    EXPECT_EQ(f.status(), u"方案保存成功！"_s);
    rows = f.store().planRows();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].id, rows[1].id + 1);
    EXPECT_EQ(rows[0].pname, first.pname);
    EXPECT_TRUE(f.store().planResult(QString::number(rows[0].id)).isEmpty());
    EXPECT_TRUE(f.find<QAbstractButton>(u"s_savrfaButton"_s)->isEnabled());
    // Saving does not refresh the list.
    EXPECT_EQ(f.list()->topLevelItemCount(), 0);
}

TEST(PlansController, SavesNothingWithoutAPredictionOrADraw)
{
    PlansFixture f;
    f.window->castingPage()->betListBox()->setText(u"01 02 03 04 05 06|07\r\n"_s);
    f.save();
    EXPECT_EQ(f.status(), gui::PlansController::noPredictionText());

    f.find<QPlainTextEdit>(u"g_Xiang_Box"_s)->setPlainText(u"卦象"_s);
    f.save(); // no draw database at all
    EXPECT_EQ(f.status(), gui::PlansController::noDrawText());
    EXPECT_TRUE(f.store().planRows().isEmpty());
}

TEST(PlansController, ListsShowsAndDeletesAfterTheQuestion)
{
    PlansFixture f;
    f.addPlans(3);
    f.openPage();
    EXPECT_EQ(f.listedIds(), (QStringList{u"3"_s, u"2"_s, u"1"_s}));

    f.clickRow(1);
    EXPECT_EQ(f.resultBox()->toPlainText(), u"02 05 12 20 23 31|07\n"_s);

    // No row selected: no question, nothing deleted.
    f.list()->clearSelection();
    f.find<QAbstractButton>(u"s_deletePlanButton"_s)->click();
    EXPECT_TRUE(f.prompter.asked.isEmpty());

    f.clickRow(1);
    f.deleteAnswering(false);
    EXPECT_EQ(f.listedIds().size(), 3);
    EXPECT_EQ(f.store().planRows().size(), 3);
    EXPECT_FALSE(f.resultBox()->toPlainText().isEmpty());

    f.deleteAnswering(true);
    EXPECT_EQ(f.listedIds(), (QStringList{u"3"_s, u"1"_s}));
    EXPECT_TRUE(f.store().planResult(u"2"_s).isEmpty());
    EXPECT_EQ(f.store().planRows().size(), 2);
    EXPECT_TRUE(f.resultBox()->toPlainText().isEmpty());
}

TEST(PlansController, ClearsEveryPlanOnlyOnYes)
{
    PlansFixture f;
    f.addPlans(2);
    f.openPage();
    f.clickRow(0);

    f.clearAnswering(false);
    EXPECT_EQ(f.listedIds().size(), 2);
    EXPECT_EQ(f.store().planRows().size(), 2);

    f.clearAnswering(true);
    EXPECT_EQ(f.list()->topLevelItemCount(), 0);
    EXPECT_TRUE(f.resultBox()->toPlainText().isEmpty());
    for (const char* id : {"1", "2"})
        EXPECT_TRUE(f.store().planResult(QString::fromLatin1(id)).isEmpty());
}
