#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QChartView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QComboBox>
#include <QAbstractSpinBox>
#include <QRadioButton>
#include <QScrollBar>
#include <QSplitter>
#include <QTextEdit>

#include "gui/app/AboutDialog.h"
#include "gui/app/BalloonTip.h"
#include "gui/app/PageControl.h"
#include "gui/app/PictureButton.h"
#include "gui/app/SplashWindow.h"
#include "gui/app/Theme.h"
#include "gui/casting/CastingPage.h"
#include "gui/casting/CastingController.h"
#include "gui/draws/DataPage.h"
#include "gui/GuiFixtures.h"
#include "support/ResultCheck.h"

using testsupport::isOk;

using testsupport::MainWindowFixture;
using namespace Qt::Literals::StringLiterals;

TEST(MainWindow, HasEveryControlOfItsDesign)
{
    MainWindowFixture f;
    const char16_t* names[] = {u"m_logo",
                               u"m_title",
                               u"SmallWinButton",
                               u"m_bigBut",
                               u"CloseButton",
                               u"s_sjButton",
                               u"s_zyycButton",
                               u"s_lsfaButton",
                               u"s_mndjButton",
                               u"s_helpButton",
                               u"s_mywebButton",
                               u"s_aboutButton",
                               u"mainJia",
                               u"m_pic",
                               u"wt",
                               u"fxbox",
                               u"haoMaTou",
                               u"分组框2",
                               u"fsOne",
                               u"期号输入框",
                               u"fsTwo",
                               u"报数框",
                               u"fsThree",
                               u"预测日期框",
                               u"fsFour",
                               u"fsFive",
                               u"标签15",
                               u"测卦日期框",
                               u"s_ychmButton",
                               u"s_savrfaButton",
                               u"guaJia",
                               u"smBox",
                               u"g_Xiang_Box",
                               u"分组框6",
                               u"电话框",
                               u"QQ框",
                               u"s_mntzButton",
                               u"编辑框6",
                               u"一号钱框",
                               u"二号钱框",
                               u"三号钱框",
                               u"s_StartYaoButton",
                               u"s_CloseYaoButton",
                               u"图片框1",
                               u"图片框2",
                               u"图片框3",
                               u"图片框4",
                               u"图片框5",
                               u"图片框6",
                               u"爻1框",
                               u"爻2框",
                               u"爻3框",
                               u"爻4框",
                               u"爻5框",
                               u"爻6框",
                               u"图片框13",
                               u"图片框12",
                               u"图片框11",
                               u"图片框10",
                               u"图片框9",
                               u"图片框7",
                               u"s_paiguaCloseButton",
                               u"分组框1",
                               u"haolist",
                               u"透明标签24",
                               u"s_zhinengButton",
                               u"分组框3",
                               u"超级列表框1",
                               u"分组框4",
                               u"编辑框1",
                               u"s_deletePlanButton",
                               u"s_clearPlanButton",
                               u"透明标签4",
                               u"组合框1",
                               u"透明标签5",
                               u"透明标签6",
                               u"透明标签7",
                               u"jg_ListBox",
                               u"编辑框2",
                               u"编辑框3",
                               u"s_duijiangButton",
                               u"tsLable",
                               u"进度条1"};
    for (const char16_t* name : names)
        EXPECT_NE(f.find(QString::fromUtf16(name)), nullptr) << QString::fromUtf16(name).toStdString();
    for (const char16_t* timer : {u"一号钱时钟", u"二号钱时钟", u"三号钱时钟", u"摇卦停止时钟"})
        EXPECT_NE(f.window->findChild<QTimer*>(QString::fromUtf16(timer)), nullptr);

    const auto* mainJia = f.window->mainJia();
    const QStringList pages = {QStringLiteral("m"), QStringLiteral("data"), QStringLiteral("zhouyi"),
                               QStringLiteral("host"), QStringLiteral("moni")};
    for (int i = 0; i < pages.size(); ++i)
        EXPECT_EQ(mainJia->pageText(i), pages[i]);
    const auto* guaJia = f.find<gui::PageControl>(QStringLiteral("guaJia"));
    const QStringList inner = {QStringLiteral("sm"),     QStringLiteral("guaxiang"),
                               QStringLiteral("yaogua"), QStringLiteral("zijizhuanggua"),
                               QStringLiteral("zouhao"), QStringLiteral("savefangan")};
    for (int i = 0; i < inner.size(); ++i)
        EXPECT_EQ(guaJia->pageText(i), inner[i]);
    EXPECT_EQ(mainJia->currentIndex(), 0);
    EXPECT_EQ(guaJia->currentIndex(), 0);
    // The explanation page holds the five methods and the four marks.
    EXPECT_TRUE(gui::CastingPage::methodsExplanation().startsWith(
        QStringLiteral("\r\n  本系统集成五种周易起卦方式相关说明：\r\n\r\n  1.期号起卦")));
    EXPECT_TRUE(gui::CastingPage::methodsExplanation().endsWith(
        QStringLiteral("\r\n\r\n\r\n  ○全背面:是指三个铜币全为无字面朝上\r\n  ×全字面:是指三个铜币全为字面朝上\r\n  "
                       "∥两个背:是指有两个铜币为无字面朝上\r\n  ＼一个背:是指有一个铜币为无字面朝上")));
}

TEST(MainWindow, StartsWithItsCaptionStatusAndDisabledFeatures)
{
    MainWindowFixture f;
    EXPECT_EQ(f.window->windowTitle(), QStringLiteral("爻澜 曜衡版 V9.5"));
    EXPECT_EQ(f.find<QLabel>(QStringLiteral("m_title"))->text(), QStringLiteral("爻澜 曜衡版 V9.5"));
    EXPECT_TRUE(f.window->windowState() & Qt::WindowMaximized);
    EXPECT_EQ(f.find<QLabel>(QStringLiteral("tsLable"))->text(), QStringLiteral("正在检查数据，请稍候..."));
    EXPECT_FALSE(f.find<QProgressBar>(QStringLiteral("进度条1"))->isVisibleTo(f.window.get()));
    EXPECT_EQ(f.context->cast().castingMethod, 3);
    EXPECT_EQ(f.context->pageTitles().size(), 4);
    for (const char* name : {"s_sjButton", "s_zyycButton", "s_lsfaButton", "s_mndjButton"})
        EXPECT_FALSE(f.find(QString::fromLatin1(name))->isEnabled()) << name;
    for (const char* name : {"s_helpButton", "s_mywebButton", "s_aboutButton"})
        EXPECT_TRUE(f.find(QString::fromLatin1(name))->isEnabled()) << name;
    // Every listed control takes the page control's background colour.
    const QColor page = f.window->mainJia()->palette().color(QPalette::Window);
    for (const char16_t* name : {u"fxbox", u"g_Xiang_Box", u"haolist", u"超级列表框1", u"分组框6", u"一号钱框"})
        EXPECT_EQ(f.find(QString::fromUtf16(name))->palette().color(QPalette::Base), page);
    EXPECT_FALSE(f.find<QLabel>(QStringLiteral("一号钱框"))->pixmap().isNull());
}

TEST(MainWindow, FocusWaitsOnTheWindowThenGoesToPredictionWhenReady)
{
    MainWindowFixture f;
    f.window->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.window.get()));
    // While the features are off the window holds the focus: a key press does not open the help.
    EXPECT_EQ(QApplication::focusWidget(), f.window.get());
    f.window->setFeaturesEnabled(true);
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("s_zyycButton"));

    // Where the user has put the focus, readiness leaves it.
    f.window->setFeaturesEnabled(false);
    f.find(QStringLiteral("s_aboutButton"))->setFocus();
    f.window->setFeaturesEnabled(true);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("s_aboutButton"));
}

TEST(MainWindow, NavigationShowsPagesWithTheirTitles)
{
    MainWindowFixture f;
    f.window->setFeaturesEnabled(true);
    plans::PlanRecord plan;
    plan.pname = QStringLiteral("针对2014035期预测方案");
    plan.ptime = QStringLiteral("2014-3-25-21:40:3");
    plan.pqhao = QStringLiteral("2014035");
    plan.pfs = 3;
    ASSERT_TRUE(isOk(f.context->planStore().insertPlan(plan)));
    plan.pqhao = QStringLiteral("2014036");
    ASSERT_TRUE(isOk(f.context->planStore().insertPlan(plan)));

    struct NavCase
    {
        const char* button;
        int page;
        const char16_t* status;
    };
    const NavCase cases[] = {
        {"s_zyycButton", 2, u"周易预测：系统核心功能以中华传古文化以为今用！"},
        {"s_lsfaButton", 3, u"历史方案：让用户随时查阅历史预测方案数据！"},
        {"s_sjButton", 1, u"数据分析：随时掌控最近开奖走势范围数据和前10期开奖区段模型！"},
        {"s_mndjButton", 4, u"模拟对奖：以历史数据针对已开奖数据进行模拟化对奖，可以看到中了没有哦！"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        QTest::mouseClick(f.find<QAbstractButton>(QString::fromLatin1(c.button)), Qt::LeftButton);
        EXPECT_EQ(f.window->mainJia()->currentIndex(), c.page);
        EXPECT_EQ(f.find<QLabel>(QStringLiteral("tsLable"))->text(), QString::fromUtf16(c.status));
    }
    auto* list = f.find<QTreeWidget>(QStringLiteral("超级列表框1"));
    ASSERT_EQ(list->topLevelItemCount(), 2);
    EXPECT_EQ(list->topLevelItem(0)->text(0), QStringLiteral("2"));
    EXPECT_EQ(list->topLevelItem(0)->text(3), QStringLiteral("2014036"));
    EXPECT_EQ(list->topLevelItem(1)->text(1), QStringLiteral("针对2014035期预测方案"));

    QTest::mouseClick(f.find<QAbstractButton>(QStringLiteral("s_helpButton")), Qt::LeftButton);
    QTest::mouseClick(f.find<QAbstractButton>(QStringLiteral("s_mywebButton")), Qt::LeftButton);
    ASSERT_EQ(f.openedUrls.size(), 2);
    EXPECT_EQ(f.openedUrls[0], QUrl(QStringLiteral("http://127.0.0.1:9/help/")));
    EXPECT_EQ(f.openedUrls[1], QUrl(QStringLiteral("http://127.0.0.1:9/")));
}

namespace {

QRect geometryOf(const MainWindowFixture& f, const char16_t* name)
{
    return f.find(QString::fromUtf16(name))->geometry();
}

} // namespace

TEST(MainWindow, LayoutFollowsTheSizeRuleByRule)
{
    MainWindowFixture f;
    f.window->showNormal();
    f.window->setWindowState(Qt::WindowNoState);
    // The report's tab shows on a shown window, so its splitter lays out its two sides.
    f.window->castingPage()->guaJia()->setCurrentIndex(1);
    f.window->showNormal();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f.window.get()));
    for (const QSize size : {QSize(1280, 800), QSize(961, 560), QSize(700, 480)}) {
        SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
        f.window->resize(size);
        f.window->applyLayout();
        // Each page places its controls when it is resized; a hidden page catches up when it is shown.
        for (int page = f.window->mainJia()->count() - 1; page >= 0; --page)
            f.window->mainJia()->setCurrentIndex(page);
        const int W = f.window->width();
        const int H = f.window->height();
        EXPECT_EQ(geometryOf(f, u"tsLable"), QRect(40, H - 30, W - 80, 18));
        EXPECT_EQ(geometryOf(f, u"SmallWinButton"), QRect(W - 87, 6, 24, 24));
        EXPECT_EQ(geometryOf(f, u"m_bigBut").x(), W - 58);
        EXPECT_EQ(geometryOf(f, u"CloseButton").x(), W - 29);
        const QRect page = geometryOf(f, u"mainJia");
        EXPECT_EQ(page, QRect(120, 42, W - 140, H - 30 - 42 - 5));
        // Chart and casting tabs end 5 pixels above the page area's bottom.
        EXPECT_EQ(geometryOf(f, u"haoMaTou").bottom() + 1, page.height() - 5);
        EXPECT_EQ(geometryOf(f, u"guaJia").bottom() + 1, page.height() - 5);
        // The data text is as tall as its twelve lines need, at least 120.
        EXPECT_EQ(geometryOf(f, u"fxbox"), QRect(4, 2, page.width() - 8, f.window->dataPage()->textHeight()));
        EXPECT_GE(geometryOf(f, u"fxbox").height(), 120);
        const QRect gua = geometryOf(f, u"guaJia");
        // The report and the numbers fill page "guaxiang": side by side when a report's widest line fits
        // beside the numbers, else the numbers below, as tall as their rows need (at least 175).
        const QRect split = geometryOf(f, u"reportSplitter");
        EXPECT_EQ(split, QRect(1, 1, gua.width() - 2, gua.height() - 2));
        const QRect report = f.find(u"g_Xiang_Box"_s)->geometry();
        const QRect numbers = f.find(u"分组框6"_s)->geometry();
        if (f.window->castingPage()->reportSplitter()->orientation() == Qt::Horizontal) {
            EXPECT_EQ(report.height(), split.height());
            EXPECT_EQ(numbers.height(), split.height());
            EXPECT_GT(numbers.left(), report.right());
            EXPECT_EQ(numbers.right() + 1, split.width());
        } else {
            EXPECT_EQ(report.width(), split.width());
            EXPECT_EQ(numbers.width(), split.width());
            EXPECT_GE(numbers.height(), 175);
            EXPECT_GT(numbers.top(), report.bottom());
            EXPECT_EQ(numbers.bottom() + 1, split.height());
        }
        EXPECT_EQ(geometryOf(f, u"分组框1"), QRect(1, 1, 300, gua.height() - 4));
        EXPECT_EQ(geometryOf(f, u"透明标签24").x(), 311);
        const QRect list = geometryOf(f, u"分组框3");
        EXPECT_EQ(list, QRect(5, 5, page.width() - 20 - 280, page.height() - 32 - 16));
        EXPECT_EQ(geometryOf(f, u"分组框4"), QRect(list.right() + 1 + 10, 5, 280, list.height()));
        EXPECT_EQ(geometryOf(f, u"s_deletePlanButton").topLeft(),
                  QPoint(page.width() / 2 - 196, list.bottom() + 1 + 8));
        // The bets and the results under their headings: two fifths and the rest of the width beside the
        // check button, down to the page's bottom.
        const int room = page.width() - 10 - 88 - 20;
        const int betsWidth = std::max(160, room * 2 / 5);
        EXPECT_EQ(geometryOf(f, u"编辑框2"), QRect(5, 100, betsWidth, page.height() - 108));
        EXPECT_EQ(geometryOf(f, u"s_duijiangButton").topLeft(), QPoint(5 + betsWidth + 10, 150));
        EXPECT_EQ(geometryOf(f, u"编辑框3"),
                  QRect(5 + betsWidth + 108, 100, std::max(160, room - betsWidth), page.height() - 108));
        EXPECT_EQ(geometryOf(f, u"标签投注号码").bottomLeft(), QPoint(5, 97));
        EXPECT_EQ(geometryOf(f, u"标签对奖结果").left(), 5 + betsWidth + 108);
        const QRect pic = geometryOf(f, u"m_pic");
        EXPECT_EQ(pic, QRect(0, 0, page.width(), page.height()));
        EXPECT_EQ(geometryOf(f, u"wt").topLeft(), QPoint((pic.width() - 600) / 2, (pic.height() - 400) / 2));
    }
    // A page area narrower than 600 pixels puts the picture at a negative left (cut at the frame's edge).
    EXPECT_LT(geometryOf(f, u"wt").x(), 0);
    EXPECT_EQ(geometryOf(f, u"wt").x(), (geometryOf(f, u"m_pic").width() - 600) / 2);
}

namespace {

/// Every visible control of `page` that reaches past the page's edges, or that is too small for its own
/// text (a radio button or a check box). The insides of scroll areas and combo boxes are theirs to place.
QStringList overflowingControls(QWidget* page)
{
    QStringList faults;
    const QRect bounds = page->rect();
    for (QWidget* w : page->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(page) || w->isWindow())
            continue;
        bool inner = false;
        for (QWidget* p = w->parentWidget(); p && p != page; p = p->parentWidget())
            inner = inner || qobject_cast<QAbstractScrollArea*>(p) || qobject_cast<QComboBox*>(p) ||
                    qobject_cast<QAbstractSpinBox*>(p);
        if (inner)
            continue;
        const QRect r(w->mapTo(page, QPoint(0, 0)), w->size());
        const QString name =
            w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
        if (!bounds.contains(r))
            faults << name + u" past the page"_s;
        if (qobject_cast<QRadioButton*>(w) && w->width() < w->sizeHint().width())
            faults << name + u" cuts its text"_s;
    }
    return faults;
}

} // namespace

TEST(MainWindow, NoControlLeavesItsPageAtAnySize)
{
    MainWindowFixture f;
    f.window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f.window.get()));
    auto* guaJia = f.find<gui::PageControl>(u"guaJia"_s);
    for (const bool maximised : {false, true}) {
        SCOPED_TRACE(maximised ? "maximised" : "961x560");
        if (maximised) {
            f.window->showMaximized();
        } else {
            f.window->showNormal();
            f.window->resize(961, 560);
        }
        QCoreApplication::processEvents();
        for (int page = 0; page < f.window->mainJia()->count(); ++page) {
            f.window->mainJia()->setCurrentIndex(page);
            QWidget* shown = f.window->mainJia()->currentWidget();
            EXPECT_EQ(overflowingControls(shown).join(u", "_s).toStdString(), "") << page;
            if (shown != guaJia->parentWidget())
                continue;
            for (int tab = 0; tab < guaJia->count(); ++tab) {
                guaJia->setCurrentIndex(tab);
                EXPECT_EQ(overflowingControls(guaJia->currentWidget()).join(u", "_s).toStdString(), "")
                    << guaJia->pageText(tab).toStdString();
            }
        }
        // The selected bets box shows its five bets whole.
        auto* selected = f.find<QPlainTextEdit>(u"编辑框6"_s);
        EXPECT_GE(selected->viewport()->height(), 5 * QFontMetrics(selected->font()).lineSpacing());
    }
}

TEST(MainWindow, ProgressBarSitsInTheStatusLineAndShowsOnlyForWork)
{
    MainWindowFixture f;
    f.window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f.window.get()));
    for (const QSize size : {QSize(961, 560), QSize(1366, 768)}) {
        f.window->showNormal();
        f.window->resize(size);
        QCoreApplication::processEvents();
        QProgressBar* bar = f.window->progressBar();
        QLabel* status = f.window->statusLabel();
        EXPECT_EQ(bar->parentWidget(), status);
        EXPECT_TRUE(status->rect().contains(bar->geometry()));
        EXPECT_FALSE(bar->isVisible());

        // While it shows, the status text stops short of it.
        f.context->statusTitle().showProgress(true);
        EXPECT_TRUE(bar->isVisible());
        EXPECT_LE(status->contentsRect().right(), bar->geometry().left());
        f.context->statusTitle().showProgress(false);
        EXPECT_FALSE(bar->isVisible());
        EXPECT_EQ(status->contentsRect(), status->rect());
    }
}

TEST(MainWindow, SystemCloseAsksAndCloseButtonDoesNot)
{
    {
        MainWindowFixture f;
        f.window->show();
        f.prompter.answers = {false};
        f.window->close(); // a close request from the system (Alt+F4) arrives as this close event
        EXPECT_EQ(f.prompter.asked, QStringList{QStringLiteral("是否确定退出吗?")});
        EXPECT_TRUE(f.window->isVisible());

        f.prompter.answers = {true};
        f.window->close();
        EXPECT_FALSE(f.window->isVisible());
        EXPECT_EQ(f.prompter.asked.size(), 2);
    }
    {
        MainWindowFixture f;
        f.window->show();
        QTest::mouseClick(f.find<QAbstractButton>(QStringLiteral("CloseButton")), Qt::LeftButton);
        EXPECT_FALSE(f.window->isVisible());
        EXPECT_TRUE(f.prompter.asked.isEmpty());
    }
}

TEST(MainWindow, MaximiseButtonTogglesAndItsPicturesFollow)
{
    MainWindowFixture f;
    f.window->showMaximized();
    auto* button = f.find<gui::PictureButton>(QStringLiteral("m_bigBut"));
    EXPECT_EQ(button->pictureSet(), QStringLiteral("restore"));
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_FALSE(f.window->windowState() & Qt::WindowMaximized);
    EXPECT_EQ(button->pictureSet(), QStringLiteral("maximise"));
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(f.window->windowState() & Qt::WindowMaximized);
    EXPECT_EQ(button->pictureSet(), QStringLiteral("restore"));
}

TEST(SplashWindow, OpensTheMainWindowOnDoubleClickOrAfterItsDelay)
{
    {
        auto* splash = new gui::SplashWindow;
        QSignalSpy finished(splash, &gui::SplashWindow::finished);
        splash->show();
        EXPECT_EQ(splash->size(), QSize(480, 300));
        EXPECT_EQ(splash->timer()->interval(), 3000);
        EXPECT_NE(splash->findChild<QLabel*>(QStringLiteral("verlable")), nullptr);
        QTest::mouseDClick(splash, Qt::LeftButton);
        EXPECT_EQ(finished.count(), 1);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    {
        auto* splash = new gui::SplashWindow(50);
        QSignalSpy finished(splash, &gui::SplashWindow::finished);
        splash->show();
        EXPECT_TRUE(finished.wait(2000));
        EXPECT_EQ(finished.count(), 1);
    }
}

TEST(AboutDialog, ShowsTheProductAndItsLinks)
{
    common::Settings settings;
    settings.productUrl = QStringLiteral("http://127.0.0.1:9");
    gui::AboutDialog about(settings);
    QList<QUrl> opened;
    about.setUrlOpener([&](const QUrl& url) { opened << url; });
    EXPECT_EQ(about.size(), QSize(380, 360));
    EXPECT_EQ(about.findChild<QLabel*>(QStringLiteral("aboutName"))->text(), QStringLiteral("爻澜"));
    EXPECT_EQ(about.findChild<QLabel*>(QStringLiteral("aboutEdition"))->text(), QStringLiteral("曜衡版 V9.5"));
    auto* web = about.findChild<QLabel*>(QStringLiteral("aboutWebLink"));
    emit web->linkActivated(QStringLiteral("http://127.0.0.1:9/?id=redariv"));
    EXPECT_TRUE(web->text().contains(QStringLiteral("http://127.0.0.1:9/?id=redariv")));
    EXPECT_EQ(opened.size(), 1);
    about.show();
    QTest::mouseClick(about.findChild<QAbstractButton*>(QStringLiteral("s_closeAboutButton")), Qt::LeftButton);
    EXPECT_FALSE(about.isVisible());
}

TEST(BalloonTip, LetsClicksThroughAndHasRoundCornersWithoutTranslucency)
{
    gui::BalloonTip tip;
    tip.showText(QPoint(100, 100), u"请点击此处开始预测"_s);
    ASSERT_TRUE(tip.isVisible());
    // Clicks reach the button below the tip.
    EXPECT_TRUE(tip.windowFlags() & Qt::WindowTransparentForInput);
    EXPECT_TRUE(tip.testAttribute(Qt::WA_TransparentForMouseEvents));
    // The window itself is rounded: nothing is drawn in the corners.
    EXPECT_FALSE(tip.testAttribute(Qt::WA_TranslucentBackground));
    const QRegion shape = tip.mask();
    EXPECT_TRUE(shape.contains(tip.rect().center()));
    for (const QPoint corner :
         {tip.rect().topLeft(), tip.rect().topRight(), tip.rect().bottomLeft(), tip.rect().bottomRight()})
        EXPECT_FALSE(shape.contains(corner));
}

TEST(MainWindow, AtTheUsualScreenSizeNothingOfAPredictionNeedsScrolling)
{
    MainWindowFixture f;
    testsupport::writeDrawDatabase(f.root.paths, testsupport::realDraws());
    f.window->setFeaturesEnabled(true);
    f.window->showNormal();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f.window.get()));
    f.window->resize(1366, 768 - 40); // maximised on a 1366 x 768 screen with a panel
    ASSERT_EQ(f.window->size(), QSize(1366, 728));

    QTest::mouseClick(f.find<QAbstractButton>(u"s_sjButton"_s), Qt::LeftButton);
    auto* data = f.find<QPlainTextEdit>(u"fxbox"_s);
    EXPECT_EQ(data->toPlainText().trimmed().count(u'\n') + 1, gui::DataPage::TEXT_LINES);
    EXPECT_EQ(data->verticalScrollBar()->maximum(), 0) << "the data text shows its twelve lines";

    QTest::mouseClick(f.find<QAbstractButton>(u"s_zyycButton"_s), Qt::LeftButton);
    gui::CastingPage* page = f.window->castingPage();
    page->castingController()->setRecommendationSeed(7);
    // The changed hexagram's column is the widest: a cast with moving lines.
    page->methodButton(1)->click();
    page->issueBox()->setText(u"2014001"_s);
    page->predictButton()->click();
    auto* report = page->reportBox();
    ASSERT_GE(report->toPlainText().count(u'\n'), 25);
    EXPECT_EQ(page->reportSplitter()->orientation(), Qt::Horizontal);
    EXPECT_EQ(report->verticalScrollBar()->maximum(), 0) << "every line of the report shows";
    EXPECT_EQ(report->horizontalScrollBar()->maximum(), 0) << "and the whole of each line";
    auto* chosen = f.find<QPlainTextEdit>(u"编辑框6"_s);
    ASSERT_FALSE(chosen->toPlainText().isEmpty());
    EXPECT_EQ(chosen->verticalScrollBar()->maximum(), 0) << "the five bets and the note after them show";
    // Both buttons under the numbers, side by side inside the column.
    QWidget* numbers = f.find(u"分组框6"_s);
    const QRect cost = page->costButton()->geometry();
    const QRect wheel = page->wheelButton()->geometry();
    EXPECT_TRUE(numbers->rect().contains(wheel)) << "the wheel button is inside the numbers' column";
    EXPECT_FALSE(wheel.intersects(cost));
    EXPECT_EQ(wheel.top(), cost.top());

    // The restored window puts the numbers below the report, whose font gives way so that the changed
    // hexagram's column is not cut; a maximised window gives the report its full font again.
    f.window->resize(961, 560);
    EXPECT_EQ(page->reportSplitter()->orientation(), Qt::Vertical);
    EXPECT_EQ(report->horizontalScrollBar()->maximum(), 0) << "the whole of each line at the restored size";
    EXPECT_LT(report->font().pixelSize(), gui::theme::reportFont().pixelSize());
    EXPECT_GE(report->font().pixelSize(), 12);
    EXPECT_TRUE(numbers->rect().contains(page->wheelButton()->geometry()));
    f.window->resize(1366, 728);
    EXPECT_EQ(report->font().pixelSize(), gui::theme::reportFont().pixelSize());
    EXPECT_EQ(report->verticalScrollBar()->maximum(), 0) << "the line height follows the font back";
}
