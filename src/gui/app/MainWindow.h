#pragma once

#include <QPoint>
#include <QPointer>
#include <QUrl>
#include <QWidget>
#include <functional>

class QLabel;
class QProgressBar;
class QTimer;

namespace gui {

class AppContext;
class CastingPage;
class DataPage;
class DrawDayWatch;
class PageControl;
class PictureButton;
class PlansController;
class PlansPage;
class PrizeController;
class PrizePage;
class AnalysisPage;
class StartupChain;
class VersionCheckController;
class WelcomePage;

/// The program's working window: its own title bar, the navigation column, the page control "mainJia"
/// with its five pages, and the status line. Frameless; shown maximised. On every size change it places the
/// title bar, the status line and "mainJia" (applyLayout); each page places its own controls inside.
class MainWindow : public QWidget
{
    Q_OBJECT

public:
    /// The caption of the window and of "m_title".
    static QString caption() { return QStringLiteral("爻澜 曜衡版 V9.5"); }

    explicit MainWindow(AppContext& context, QWidget* parent = nullptr);
    ~MainWindow() override;

    AppContext& context() { return m_context; }
    PageControl* mainJia() const { return m_mainJia; }
    DataPage* dataPage() const { return m_dataPage; }
    CastingPage* castingPage() const { return m_castingPage; }
    PlansPage* plansPage() const { return m_plansPage; }
    PrizePage* prizePage() const { return m_prizePage; }
    AnalysisPage* analysisPage() const { return m_analysisPage; }
    PlansController* plansController() const;
    PrizeController* prizeController() const;
    QLabel* statusLabel() const { return m_status; }
    QProgressBar* progressBar() const { return m_progress; }
    WelcomePage* welcomePage() const { return m_welcomePage; }
    /// The next draw, the age of the history and the kept plans' results (status area and welcome page).
    DrawDayWatch* drawDayWatch() const { return m_drawDay; }

    /// Enables (or disables) the feature buttons of the navigation column (the four pages and the analysis page).
    void setFeaturesEnabled(bool enabled);

    /// Where links go (the default browser unless a test replaces it).
    void setUrlOpener(std::function<void(const QUrl&)> opener) { m_openUrl = std::move(opener); }
    void openUrl(const QUrl& url) { m_openUrl(url); }

    /// Closes the window without the close question (as "CloseButton" does).
    void closeWithoutQuestion();

    /// The start-up network chain (started on firstShown) and the version check (scheduled at creation).
    StartupChain* startupChain() const { return m_startupChain; }
    /// Wires a start-up chain to this window: the features are enabled when it is ready, and the window
    /// closes when it gives up (the window's own chain is wired at creation, and started on firstShown).
    void connectStartupChain(StartupChain* chain);
    VersionCheckController* versionCheck() const { return m_versionCheck; }

    /// Places the title bar, the status line and "mainJia" for the current client size.
    void applyLayout();

signals:
    /// Emitted the first time the window is shown (the start of the network check).
    void firstShown();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void buildTitleBar();
    void buildNavigation();
    void buildPages();
    void updateMaximiseButton();
    void toggleMaximised();
    void showPage(int index, int titleNumber);
    void openAbout();
    /// The borders of the restored window a press at `pos` would drag; none while maximised.
    Qt::Edges resizeEdgesAt(const QPoint& pos) const;

    AppContext& m_context;
    std::function<void(const QUrl&)> m_openUrl;

    QLabel* m_logo = nullptr;
    QLabel* m_title = nullptr;
    PictureButton* m_minimise = nullptr;
    PictureButton* m_maximise = nullptr;
    PictureButton* m_close = nullptr;
    QList<PictureButton*> m_featureButtons;

    PageControl* m_mainJia = nullptr;
    WelcomePage* m_welcomePage = nullptr;
    DataPage* m_dataPage = nullptr;
    CastingPage* m_castingPage = nullptr;
    PlansPage* m_plansPage = nullptr;
    PrizePage* m_prizePage = nullptr;
    AnalysisPage* m_analysisPage = nullptr;

    QLabel* m_status = nullptr;
    DrawDayWatch* m_drawDay = nullptr;
    QProgressBar* m_progress = nullptr;
    StartupChain* m_startupChain = nullptr;
    VersionCheckController* m_versionCheck = nullptr;

    bool m_closeWithoutQuestion = false;
    bool m_shownOnce = false;
};

} // namespace gui
