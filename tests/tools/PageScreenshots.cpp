// Takes a picture of each page of the main window after a real prediction on the repository's draw history,
// so a change to the look is seen rather than guessed. scripts/screenshots runs it; it is no test.
//
//   page_screenshots OUTPUT_DIR [WIDTH HEIGHT]
//
// Writes 1-data.png .. 5-prize.png into OUTPUT_DIR, then the bets tab while the largest list (33 reds,
// 16 blues: 17,721,088 bets) is being filtered (6-filtering.png) and saved (7-saving-progress.png), with the
// job named in the status line and, for the save, its progress bar there; the window at
// WIDTH x HEIGHT (default 1366 x 768) in device-independent pixels; QT_SCALE_FACTOR=2 gives pictures at twice the
// pixels.
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QStackedWidget>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>
#include <cstdio>

#include "gui/GuiFixtures.h"
#include "gui/app/PageControl.h"
#include "gui/app/QtTranslations.h"
#include "gui/app/Theme.h"
#include "gui/casting/CastingController.h"
#include "gui/casting/CastingPage.h"
#include "gui/numbers/BetsController.h"
#include "gui/plans/PlansController.h"
#include "gui/prize/PrizeController.h"
#include "support/TestEnv.h"

namespace {

class Shooter
{
public:
    Shooter(testsupport::MainWindowFixture& f, QString dir) : m_f(f), m_dir(std::move(dir)) {}

    template <typename T = QAbstractButton> T* find(const char16_t* name) const
    {
        T* w = m_f.find<T>(QString::fromUtf16(name));
        if (!w) {
            std::fprintf(stderr, "no widget %s\n", qPrintable(QString::fromUtf16(name)));
            std::exit(1);
        }
        return w;
    }

    void click(const char16_t* button) const
    {
        find(button)->click();
        settle();
    }

    /// Clicks `button` and waits for `finished` of `sender` when the click started background work.
    template <typename Sender, typename Signal>
    void clickAndWait(const char16_t* button, Sender* sender, Signal finished) const
    {
        QSignalSpy spy(sender, finished);
        find(button)->click();
        if (spy.isEmpty() && !spy.wait(120000)) {
            std::fprintf(stderr, "%s did not finish\n", qPrintable(QString::fromUtf16(button)));
            std::exit(1);
        }
        settle();
    }

    void shoot(const char* name) const
    {
        settle();
        shootNow(name);
    }

    /// The window as it is, without letting queued work run first.
    void shootNow(const char* name) const
    {
        const QString path = QDir(m_dir).filePath(QString::fromLatin1(name) + QStringLiteral(".png"));
        if (!m_f.window->grab().save(path)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            std::exit(1);
        }
        std::printf("%s\n", qPrintable(path));
    }

    static void settle()
    {
        for (int i = 0; i < 5; ++i) {
            QApplication::processEvents();
            QTest::qWait(20);
        }
    }

private:
    testsupport::MainWindowFixture& m_f;
    QString m_dir;
};

} // namespace

int main(int argc, char** argv)
{
    testsupport::prepareTestEnvironment();
    QApplication application(argc, argv);
    QApplication::setFont(gui::theme::uiFont());
    gui::installChineseQtTranslations(application);

    const QStringList args = QApplication::arguments();
    if (args.size() != 2 && args.size() != 4) {
        std::fprintf(stderr, "usage: page_screenshots OUTPUT_DIR [WIDTH HEIGHT]\n");
        return 2;
    }
    const QString dir = args[1];
    const int width = args.size() == 4 ? args[2].toInt() : 1366;
    const int height = args.size() == 4 ? args[3].toInt() : 768;
    if (!QDir().mkpath(dir) || width <= 0 || height <= 0) {
        std::fprintf(stderr, "bad output folder or size\n");
        return 2;
    }

    // A fixed clock, the morning after the newest draw of the history, so the pictures change only with the look.
    testsupport::MainWindowFixture f({}, [] { return QDateTime(QDate(2026, 8, 21), QTime(10, 0)); });
    testsupport::writeDrawDatabase(f.root.paths, testsupport::realDraws());
    f.window->setFeaturesEnabled(true);
    gui::CastingPage* casting = f.window->castingPage();
    casting->castingController()->setRecommendationSeed(7);
    f.window->show();
    f.window->resize(width, height);
    if (!QTest::qWaitForWindowExposed(f.window.get()))
        return 1;
    Shooter s(f, dir);

    s.click(u"s_sjButton");
    s.shoot("1-data");

    // A cast by the issue number at a fixed moment, then its recommendation expanded and filtered.
    s.click(u"s_zyycButton");
    casting->methodButton(1)->click();
    casting->setCastMoment(QDateTime(QDate(2014, 3, 20), QTime(10, 0)));
    casting->issueBox()->setText(QStringLiteral("2014001"));
    s.click(u"s_ychmButton");
    s.shoot("2-casting");

    gui::BetsController* bets = casting->betsController();
    s.clickAndWait(u"s_mntzButton", bets, &gui::BetsController::workFinished);
    s.clickAndWait(u"s_zhinengButton", bets, &gui::BetsController::workFinished);
    s.clickAndWait(u"s_savrfaButton", f.window->plansController(), &gui::PlansController::saveFinished);
    s.shoot("3-bets");

    s.click(u"s_lsfaButton");
    auto* plans = s.find<QTreeWidget>(u"超级列表框1");
    if (QTreeWidgetItem* first = plans->topLevelItem(0)) {
        QTest::mouseClick(plans->viewport(), Qt::LeftButton, {}, plans->visualItemRect(first).center());
        Shooter::settle();
    }
    s.shoot("4-plans");

    s.click(u"s_mndjButton");
    auto* planChoice = s.find<QComboBox>(u"jg_ListBox");
    QTest::keyClick(planChoice, Qt::Key_Down);
    // The newest of the last twenty draws for which some of the bets win, so the picture shows a result.
    auto* issueChoice = s.find<QComboBox>(u"组合框1");
    auto* results = s.find<QPlainTextEdit>(u"编辑框3");
    for (int tries = issueChoice->count(); tries > 0; --tries) {
        s.clickAndWait(u"s_duijiangButton", f.window->prizeController(), &gui::PrizeController::checkFinished);
        if (!results->toPlainText().trimmed().isEmpty() || tries == 1)
            break;
        QTest::keyClick(issueChoice, Qt::Key_Down);
        Shooter::settle();
    }
    s.shoot("5-prize");

    // The largest list, filtered: the picture is taken while the filter runs, once its progress shows.
    s.click(u"s_zyycButton");
    auto* betList = s.find<QWidget>(u"haolist");
    for (QWidget* w = betList; w; w = w->parentWidget()) {
        if (auto* stack = qobject_cast<QStackedWidget*>(w->parentWidget()); stack && stack == casting->guaJia()) {
            casting->guaJia()->setCurrentWidget(w);
            break;
        }
    }
    s.find<QLineEdit>(u"电话框")->setText(testsupport::ballList(33));
    s.find<QLineEdit>(u"QQ框")->setText(testsupport::ballList(16));
    s.clickAndWait(u"s_mntzButton", bets, &gui::BetsController::workFinished);
    // The filter names itself in the status line at once; the bar follows only for work that lasts longer
    // than half a second, which filtering this list does not on a fast machine.
    QSignalSpy filtered(bets, &gui::BetsController::workFinished);
    s.find(u"s_zhinengButton")->click();
    if (f.window->statusLabel()->text() != QStringLiteral("正在过滤…")) {
        std::fprintf(stderr, "the filter did not start\n");
        return 1;
    }
    s.shootNow("6-filtering");
    if (filtered.isEmpty() && !filtered.wait(300000)) {
        std::fprintf(stderr, "the filter did not finish\n");
        return 1;
    }
    // Saving the filtered list takes seconds: the picture shows its bar a quarter of the way or more.
    QSignalSpy saved(f.window->plansController(), &gui::PlansController::saveFinished);
    s.find(u"s_savrfaButton")->click();
    auto* bar = s.find<QProgressBar>(u"进度条1");
    if (!QTest::qWaitFor([&] { return bar->isVisible() && bar->maximum() > 0 && bar->value() >= bar->maximum() / 4; },
                         300000)) {
        std::fprintf(stderr, "the save showed no progress\n");
        return 1;
    }
    s.shoot("7-saving-progress");
    if (saved.isEmpty() && !saved.wait(300000)) {
        std::fprintf(stderr, "the save did not finish\n");
        return 1;
    }
    return 0;
}
