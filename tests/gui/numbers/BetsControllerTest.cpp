#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>

#include "core/numbers/BetCost.h"
#include "core/numbers/NumberAdvisor.h"
#include "core/numbers/NumberFilter.h"
#include "gui/GuiFixtures.h"
#include "gui/app/PageControl.h"
#include "gui/casting/CastingPage.h"
#include "gui/numbers/BetLinesView.h"
#include "gui/numbers/BetListView.h"
#include "gui/numbers/BetsController.h"
#include "support/ResultCheck.h"

using testsupport::valueOf;

using namespace Qt::Literals::StringLiterals;

namespace {

struct BetsPage : testsupport::MainWindowFixture
{
    gui::CastingPage* page() const { return window->castingPage(); }
    gui::BetsController* controller() const { return page()->betsController(); }
    gui::BetListView* list() const { return find<gui::BetListView>(u"haolist"_s); }
    QString label() const { return find<QLabel>(u"透明标签24"_s)->text(); }

    /// Sets the two boxes and clicks a button; waits for its work when it starts any.
    void click(const QString& button, const QString& reds = {}, const QString& blues = {})
    {
        if (!reds.isNull()) {
            find<QLineEdit>(u"电话框"_s)->setText(reds);
            find<QLineEdit>(u"QQ框"_s)->setText(blues);
        }
        QSignalSpy finished(controller(), &gui::BetsController::workFinished);
        find<QAbstractButton>(button)->click();
        if (controller()->isBusy()) {
            ASSERT_TRUE(finished.wait(60000));
        }
    }
};

} // namespace

TEST(BetsController, ExpandsIntoTheEditableListAndShowsItsPage)
{
    BetsPage f;
    f.click(u"s_mntzButton"_s, u"01,02,03,04,05,06,07"_s, u"08"_s);
    EXPECT_FALSE(f.list()->isVirtual());
    const QString text = f.list()->text();
    EXPECT_TRUE(text.startsWith(u"01 02 03 04 05 06|08\r\n"_s));
    EXPECT_TRUE(text.endsWith(u"02 03 04 05 06 07|08\r\n"_s));
    EXPECT_EQ(text.count(u"\r\n"_s), 7);
    EXPECT_EQ(f.label(), u"合计组成:7注,全部投注需要资金:￥:14.00元"_s);
    EXPECT_EQ(f.page()->guaJia()->currentWidget()->objectName(), u"zouhao"_s);
    EXPECT_TRUE(f.find<QAbstractButton>(u"s_mntzButton"_s)->isEnabled());
}

TEST(BetsController, EmptyBoxesGetTheirMessages)
{
    BetsPage f;
    f.list()->setText(u"01 02 03 04 05 06|07\r\n"_s);
    f.click(u"s_mntzButton"_s, u"  "_s, u"01"_s);
    f.click(u"s_mntzButton"_s, u"01,02,03,04,05,06"_s, u" "_s);
    f.list()->setText(u"   "_s); // spaces only (a line break would count as content)
    f.click(u"s_zhinengButton"_s);
    EXPECT_EQ(f.prompter.messages, QStringList({u"系统未提供红色号号码,至少六个,且以逗号分割!"_s,
                                                u"系统未提供蓝号号码,至少一个,多个以逗号分割!"_s,
                                                u"您未进行组号,或者所组成的号码小于1组号码!"_s}));
    EXPECT_EQ(f.prompter.captions.value(0), u"信息："_s);
    EXPECT_EQ(f.page()->guaJia()->currentWidget()->objectName(), u"zouhao"_s);
    EXPECT_TRUE(f.label().isEmpty());
}

TEST(BetsController, ReadsChineseCommasAndRefusesNumbersThatAreNoBalls)
{
    BetsPage f;
    f.window->mainJia()->setCurrentIndex(2);
    f.window->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.window.get()));
    // "，" typed by a Chinese input method reads as ",", and the box shows what was priced.
    f.click(u"s_mntzButton"_s, u"01，02，03，04，05，06，07"_s, u"08"_s);
    EXPECT_EQ(f.label(), u"合计组成:7注,全部投注需要资金:￥:14.00元"_s);
    EXPECT_EQ(f.find<QLineEdit>(u"电话框"_s)->text(), u"01,02,03,04,05,06,07"_s);
    EXPECT_TRUE(f.prompter.messages.isEmpty());

    struct Case
    {
        const char* name;
        const char16_t* reds;
        const char16_t* blues;
        const char16_t* message;
        const char16_t* box;      ///< the box that gets the focus
        const char16_t* selected; ///< the refused piece, selected in it
    };
    const Case cases[] = {
        {"a red twice", u"01,02,03,04,05,01,07", u"08", u"红号中的01重复了!", u"电话框", u"01"},
        {"a red above 33", u"01,02,03,04,05,06,34", u"08", u"红号中的“34”不是01至33之间的号码!", u"电话框", u"34"},
        {"a blue above 16", u"01,02,03,04,05,06", u"08,17", u"蓝号中的“17”不是01至16之间的号码!", u"QQ框", u"17"},
        {"a blue twice", u"01,02,03,04,05,06", u"8,08", u"蓝号中的08重复了!", u"QQ框", u"08"},
        {"no number", u"01,02,03,04,05,六", u"08", u"红号中的“六”不是01至33之间的号码!", u"电话框", u"六"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        f.prompter.messages.clear();
        f.page()->guaJia()->setCurrentIndex(1);
        f.click(u"s_mntzButton"_s, QString::fromUtf16(c.reds), QString::fromUtf16(c.blues));
        EXPECT_EQ(f.prompter.messages, QStringList{QString::fromUtf16(c.message)});
        // Nothing priced: the previous list and label stay, and the numbers' page stays open.
        EXPECT_EQ(f.label(), u"合计组成:7注,全部投注需要资金:￥:14.00元"_s);
        EXPECT_EQ(f.list()->text().count(u"\r\n"_s), 7);
        EXPECT_EQ(f.page()->guaJia()->currentIndex(), 1);
        auto* box = f.find<QLineEdit>(QString::fromUtf16(c.box));
        EXPECT_TRUE(box->hasFocus());
        EXPECT_EQ(box->selectedText(), QString::fromUtf16(c.selected));
    }
}

TEST(BetsController, LargestListIsShownVirtuallyAndFiltered)
{
    BetsPage f;
    testsupport::writeDrawDatabase(f.root.paths, testsupport::realDraws());
    f.window->resize(1200, 800);
    f.window->show();
    f.click(u"s_mntzButton"_s, testsupport::ballList(33), testsupport::ballList(16));
    ASSERT_TRUE(f.list()->isVirtual());
    EXPECT_EQ(f.label(), u"合计组成:17721088注,全部投注需要资金:￥:35442176.00元"_s);
    const QStringList shown = f.list()->virtualView()->linesShown();
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_EQ(shown.first(), u"01 02 03 04 05 06|01"_s);
    EXPECT_EQ(f.list()->bets().count(), 17721088u);

    const auto expected = numbers::NumberFilter::fromDraws(f.root.paths).filterBets(f.list()->bets()).count();
    f.click(u"s_zhinengButton"_s);
    EXPECT_EQ(f.list()->bets().count(), expected);
    EXPECT_EQ(f.label(), numbers::NumberFilter::resultLabel(expected));
    EXPECT_GT(expected, gui::BetListView::EDITABLE_LIMIT);
    EXPECT_LT(expected, 17721088u);
}

TEST(BetsController, FilterOnTextAndWithoutDraws)
{
    BetsPage f;
    f.click(u"s_mntzButton"_s, u"01,02,03,04,05,06,07"_s, u"08"_s);
    f.click(u"s_zhinengButton"_s); // no draw database: range [-5, 5) drops everything
    EXPECT_EQ(f.list()->text(), QString());
    EXPECT_EQ(f.label(), u"经强化过滤后还有：0注，需：￥0.OO元"_s);
}

TEST(BetsController, RecommendFillsTheThreeBoxes)
{
    BetsPage f;
    f.controller()->recommend(3, 5);
    EXPECT_EQ(f.window->statusLabel()->text(), QString::fromUtf16(numbers::STATUS_NO_HISTORY));
    EXPECT_TRUE(f.find<QLineEdit>(u"电话框"_s)->text().isEmpty());

    testsupport::writeDrawDatabase(f.root.paths, testsupport::realDraws());
    f.controller()->recommend(3, 5);
    EXPECT_EQ(f.find<QLineEdit>(u"电话框"_s)->text().size(), 29);
    EXPECT_EQ(f.find<QLineEdit>(u"QQ框"_s)->text().size(), 8);
    EXPECT_TRUE(
        f.find<QPlainTextEdit>(u"编辑框6"_s)->toPlainText().endsWith(u"数据由http://127.0.0.1:9/提供，仅供参考！"_s));
    EXPECT_EQ(f.window->statusLabel()->text(), u"恭喜您!系统已为您荐号完毕..."_s);
}

TEST(BetsController, SavesALongListAsAPlan)
{
    BetsPage f;
    f.click(u"s_mntzButton"_s, testsupport::ballList(20), u"01,02,03"_s);
    ASSERT_TRUE(f.list()->isVirtual()); // 116,280 bets
    plans::PlanRecord plan;
    plan.pname = u"针对2026097期预测方案"_s;
    plan.ptime = u"2026-8-21-9:0:0"_s;
    plan.pqhao = u"2026097"_s;
    plan.pfs = 3;
    bool saved = false;
    QSignalSpy finished(f.controller(), &gui::BetsController::workFinished);
    f.controller()->savePlan(f.root.paths, QDateTime(QDate(2026, 8, 21), QTime(9, 0)), plan,
                             [&](const common::Status& status) { saved = status.ok(); });
    ASSERT_TRUE(finished.wait(60000));
    EXPECT_TRUE(saved);
    const auto rows = valueOf(f.context->planStore().planRows());
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(valueOf(f.context->planStore().planResult(QString::number(rows[0].id))), f.list()->bets().text());
}

TEST(BetListView, ListsUpToTheLimitStayEditableText)
{
    QString lines;
    for (quint64 i = 0; i < gui::BetListView::EDITABLE_LIMIT; ++i)
        lines += QStringLiteral("01 02 03 04 05 06|07\r\n");
    gui::BetListView view;
    view.setBets(numbers::BetList::fromText(lines));
    EXPECT_FALSE(view.isVirtual());
    EXPECT_EQ(view.text(), lines);
    view.setBets(numbers::BetList::fromText(lines + QStringLiteral("01 02 03 04 05 07|07\r\n")));
    EXPECT_TRUE(view.isVirtual());
}

TEST(BetsController, BetsPageLeadsBackAndKeepsTheFocus)
{
    BetsPage f;
    f.window->setFeaturesEnabled(true);
    f.window->show();
    f.window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.window.get()));
    f.find<QAbstractButton>(u"s_zyycButton"_s)->click();
    f.click(u"s_mntzButton"_s, u"01,02,03,04,05,06,07"_s, u"08"_s);
    ASSERT_EQ(f.page()->guaJia()->currentWidget()->objectName(), u"zouhao"_s);

    // The filter disables its button while it runs: the focus comes back to it afterwards.
    auto* filter = f.find<QAbstractButton>(u"s_zhinengButton"_s);
    filter->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(filter->hasFocus());
    f.click(u"s_zhinengButton"_s);
    EXPECT_TRUE(filter->hasFocus()) << (QApplication::focusWidget()
                                            ? QApplication::focusWidget()->objectName().toStdString()
                                            : "none");

    // Back to the recommended numbers, still filled, without casting again.
    f.find<QAbstractButton>(u"s_backButton"_s)->click();
    EXPECT_EQ(f.page()->guaJia()->currentWidget()->objectName(), u"guaxiang"_s);
    EXPECT_EQ(f.find<QLineEdit>(u"电话框"_s)->text(), u"01,02,03,04,05,06,07"_s);
    EXPECT_EQ(f.find<QLineEdit>(u"QQ框"_s)->text(), u"08"_s);
}
