#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCategoryAxis>
#include <QLabel>
#include <QLineSeries>
#include <QPlainTextEdit>

#include "core/numbers/NumberStats.h"
#include "gui/GuiFixtures.h"
#include "gui/app/PageControl.h"
#include "gui/draws/DataPage.h"
#include "gui/draws/DrawTrend.h"

using namespace Qt::Literals::StringLiterals;
using testsupport::MainWindowFixture;

namespace {

struct DataFixture : MainWindowFixture
{
    DataFixture() { window->setFeaturesEnabled(true); }

    gui::DataPage* page() const { return window->dataPage(); }
    QStringList textLines() const { return page()->textBox()->toPlainText().split(u'\n'); }
    void click() const { find<QAbstractButton>(u"s_sjButton"_s)->click(); }
    QList<QPointF> points(int line) const { return page()->chartLine(line)->points(); }

    static QString header(int n)
    {
        return u"分析当前开奖数据中最新"_s + QString::number(n) + u"条记录，以供参考号码的基本走势范围："_s;
    }
};

QString statsLine(const draws::DrawRecord& draw)
{
    numbers::NumberStats stats;
    stats.describeDraw(draw);
    return stats.text().chopped(2); // without its CR LF
}

} // namespace

TEST(DrawTrend, ThreeDrawsFillThreeTextLinesAndThreeChartLines)
{
    DataFixture f;
    const QList<draws::DrawRecord> rows = {
        testsupport::makeDraw(1, u"2014033"_s, u"2014-03-20"_s, u"02 09 14 17 25 33"_s, u"16"_s),
        testsupport::makeDraw(2, u"2014034"_s, u"2014-03-23"_s, u"03 08 11 19 21 30"_s, u"05"_s),
        testsupport::makeDraw(3, u"2014035"_s, u"2014-03-25"_s, u"01 05 12 20 23 31"_s, u"07"_s),
    };
    testsupport::writeDrawDatabase(f.root.paths, rows);
    const QList<QPointF> sample = f.points(3);
    f.click();

    EXPECT_EQ(f.window->mainJia()->currentIndex(), 1);
    EXPECT_EQ(f.window->statusLabel()->text(), f.context->pageTitles().value(0));
    const QStringList expected = {DataFixture::header(3), QString(80, u'-'),  statsLine(rows[2]),
                                  statsLine(rows[1]),     statsLine(rows[0]), QString()};
    EXPECT_EQ(f.textLines(), expected);
    EXPECT_TRUE(f.textLines().value(2).startsWith(u"第:2014035期数据:红球号【01 05 12 20 23 31】,蓝球号【07】"_s));

    const QList<QPointF> newest = {{0, 1}, {1, 5}, {2, 12}, {3, 20}, {4, 23}, {5, 31}, {6, 7}};
    EXPECT_EQ(f.points(0), newest);
    EXPECT_EQ(f.page()->chartLine(0)->name(), u"2014035期"_s);
    EXPECT_EQ(f.page()->chartLine(2)->name(), u"2014033期"_s);
    EXPECT_EQ(f.points(2).value(6), QPointF(6, 16));
    const QColor colours[3] = {QColor(255, 255, 0), QColor(255, 255, 255), QColor(0, 128, 0)};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(f.page()->chartLine(i)->color(), colours[i]);
    const QStringList labels = {u"红1号"_s, u"红2号"_s, u"红3号"_s, u"红4号"_s, u"红5号"_s, u"红6号"_s, u"蓝号"_s};
    EXPECT_EQ(f.page()->chartLine(0)->property(gui::DrawTrend::POINT_LABELS_PROPERTY).toStringList(), labels);
    auto* axis = qobject_cast<QCategoryAxis*>(f.page()->chartLine(0)->attachedAxes().value(0));
    ASSERT_NE(axis, nullptr);
    EXPECT_EQ(axis->categoriesLabels(), labels);
    // Line 3 on keeps what it showed.
    EXPECT_EQ(f.page()->chartLine(3)->name(), u"14001期"_s);
    EXPECT_EQ(f.points(3), sample);
}

TEST(DrawTrend, NoDatabaseGivesTheHeaderAloneAndLeavesTheChart)
{
    DataFixture f;
    const QString name = f.page()->chartLine(0)->name();
    const QList<QPointF> points = f.points(0);
    f.click();
    EXPECT_EQ(f.textLines(), QStringList({DataFixture::header(0), QString(80, u'-'), QString()}));
    EXPECT_EQ(f.page()->chartLine(0)->name(), name);
    EXPECT_EQ(f.points(0), points);
}

TEST(DrawTrend, ClickingTwiceRebuildsTheSameTenNewestDraws)
{
    DataFixture f;
    const auto& real = testsupport::realDraws();
    testsupport::writeDrawDatabase(f.root.paths, real);
    f.click();
    const QStringList first = f.textLines();
    const QList<QPointF> line9 = f.points(9);
    f.click();
    EXPECT_EQ(f.textLines(), first);
    ASSERT_EQ(first.size(), 13);
    EXPECT_EQ(first.value(0), DataFixture::header(10));
    EXPECT_EQ(first.value(2), statsLine(real.last()));
    EXPECT_EQ(first.value(11), statsLine(real[real.size() - 10]));
    EXPECT_EQ(f.page()->chartLine(9)->name(), real[real.size() - 10].qihao + u"期"_s);
    EXPECT_EQ(f.points(9), line9);
    EXPECT_EQ(f.page()->chartLine(9)->color(), QColor(144, 0, 255));
}
