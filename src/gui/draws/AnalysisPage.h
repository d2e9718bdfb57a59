#pragma once

#include <QDateTime>
#include <QList>
#include <QWidget>
#include <functional>

#include "core/app/AppPaths.h"
#include "core/draws/DrawRecord.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QSpinBox;
class QTabBar;
class QTableWidget;

namespace prize {
struct BacktestSummary;
}

namespace gui {

class Job;

class BetListView;
class PictureButton;
class TrendPage;

/// Page "zsfx" of "mainJia" (走势分析): banker bets (bankers, drags, blues, their list and cost), the omission
/// and frequency of every red and blue as a coloured table, and a backtest of a saved plan or of the banker
/// list over the stored draws, run in the background with its progress.
class AnalysisPage : public QWidget
{
    Q_OBJECT

public:
    /// `clock` dates the plan store's first row when it has to create it.
    AnalysisPage(app::AppPaths paths, std::function<QDateTime()> clock, QWidget* parent = nullptr);
    ~AnalysisPage() override;

    /// Reads the stored draws and plans again: the omission table, the 走势图 and the plan choice.
    void refresh();
    /// Draws were added (an update or an import): the omission table and the 走势图 of a page in view are
    /// read again, the 走势图 showing the newest draw; the plan choice stays as it is.
    void drawsArrived();

    QLineEdit* bankerBox() const { return m_bankers; }
    QLineEdit* dragBox() const { return m_drags; }
    QLineEdit* blueBox() const { return m_blues; }
    PictureButton* combineButton() const { return m_combine; }
    /// Opens the 缩水 panel on the banker list (the main window connects it).
    PictureButton* shrinkButton() const { return m_shrink; }
    QLabel* costLabel() const { return m_cost; }
    /// "胆码k个 拖码n个 蓝球m个" for the three boxes as typed.
    QLabel* countsLabel() const { return m_counts; }
    BetListView* betList() const { return m_betList; }
    QSpinBox* windowBox() const { return m_window; }
    QTableWidget* omissionTable() const { return m_table; }
    QComboBox* sourceCombo() const { return m_source; }
    QSpinBox* lastDrawsBox() const { return m_lastDraws; }
    PictureButton* backtestButton() const { return m_backtest; }
    /// Stops the running backtest; enabled only while one runs.
    PictureButton* cancelBacktestButton() const { return m_cancel; }
    QProgressBar* backtestProgress() const { return m_progress; }
    QTableWidget* tierTable() const { return m_tiers; }
    /// The range, the money spent, the fixed prizes and the return (or why nothing was checked).
    QPlainTextEdit* backtestBox() const { return m_result; }
    bool isBacktestRunning() const { return m_backtestRunning; }
    /// The tabs above the page: 0 the three tools, 1 the 走势图.
    QTabBar* tabBar() const { return m_tabs; }
    TrendPage* trendPage() const { return m_trend; }

    /// The background colour of a cell: 0 is the hottest (red), 1 the coldest (blue).
    static QColor heatColour(double coldness);

signals:
    /// A backtest ended and its summary is shown.
    void backtestFinished();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void reloadDraws();
    void combineBankers();
    void fillOmission();
    void startBacktest();
    void showBacktest(const prize::BacktestSummary& summary, const QString& problem);
    void showTab(int index);

    app::AppPaths m_paths;
    std::function<QDateTime()> m_clock;
    QList<draws::DrawRecord> m_draws;

    QGroupBox* m_bankerGroup = nullptr;
    QLineEdit* m_bankers = nullptr;
    QLineEdit* m_drags = nullptr;
    QLineEdit* m_blues = nullptr;
    QList<QLabel*> m_boxLabels;
    PictureButton* m_combine = nullptr;
    QLabel* m_counts = nullptr; ///< how many numbers each box holds, for a box too narrow to show them all
    PictureButton* m_shrink = nullptr;
    QLabel* m_cost = nullptr;
    BetListView* m_betList = nullptr;

    QGroupBox* m_omissionGroup = nullptr;
    QLabel* m_windowLabel = nullptr;
    QSpinBox* m_window = nullptr;
    QTableWidget* m_table = nullptr;
    QLabel* m_legend = nullptr; ///< what the table's colours mean

    QGroupBox* m_backtestGroup = nullptr;
    QComboBox* m_source = nullptr;
    QLabel* m_lastLabel = nullptr;
    QSpinBox* m_lastDraws = nullptr;
    PictureButton* m_backtest = nullptr;
    PictureButton* m_cancel = nullptr;
    QProgressBar* m_progress = nullptr;
    QTableWidget* m_tiers = nullptr;
    QPlainTextEdit* m_result = nullptr;

    QTabBar* m_tabs = nullptr;
    TrendPage* m_trend = nullptr;

    bool m_backtestRunning = false; ///< from the click until the summary is shown
    Job* m_job = nullptr;           ///< the backtest
};

} // namespace gui
