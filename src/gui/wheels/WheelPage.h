#pragma once

#include <QDateTime>
#include <QWidget>
#include <functional>
#include <optional>

#include "core/app/AppPaths.h"
#include "core/numbers/BetList.h"
#include "core/wheels/WheelKind.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;

namespace gui {

class BetListView;
class Job;
class PictureButton;
class ShrinkLauncher;

/// The wheel (旋转矩阵) page of the casting page: chosen reds (or the recommendation's), a guarantee and blues
/// give a proven wheel, its count and cost beside the full 复式, and what the guarantee promises. The list
/// can go through 缩水 (the result replaces it, the whole wheel comes back on the panel's way back), be saved
/// as a plan and backtested over the newest draws.
class WheelPage : public QWidget
{
    Q_OBJECT

public:
    WheelPage(app::AppPaths paths, std::function<QDateTime()> clock, QWidget* parent = nullptr);
    ~WheelPage() override;

    /// Takes the recommendation's reds and blues (the boxes "电话框" and "QQ框") into the page's boxes.
    void takeNumbers(const QString& reds, const QString& blues);
    /// Builds the wheel of the boxes and the chosen guarantee.
    void makeWheel();

    QLineEdit* redBox() const { return m_reds; }
    QLineEdit* blueBox() const { return m_blues; }
    QComboBox* guaranteeBox() const { return m_guarantee; }
    BetListView* betList() const { return m_betList; }
    QLabel* costLabel() const { return m_cost; }
    QLabel* comparisonLabel() const { return m_comparison; }
    QLabel* promiseLabel() const { return m_promise; }
    PictureButton* makeButton() const { return m_make; }
    PictureButton* takeButton() const { return m_take; }
    PictureButton* saveButton() const { return m_save; }
    PictureButton* backtestButton() const { return m_backtest; }
    PictureButton* shrinkButton() const { return m_shrink; }
    ShrinkLauncher* shrinkLauncher() const { return m_shrinkLauncher; }
    PictureButton* backButton() const { return m_back; }
    QPlainTextEdit* resultBox() const { return m_result; }

signals:
    /// A save or a backtest ended and its outcome is shown in "旋转矩阵结果框".
    void workFinished();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void savePlan();
    void startBacktest();
    void setBusy(bool busy);
    void replaceList(const numbers::BetList& bets, const QString& label);
    void restoreListBefore();

    /// What the page showed before a 缩水 result replaced the list.
    struct ListBefore
    {
        numbers::BetList bets;
        QString cost;
        QString comparison;
        QString promise;
    };

    app::AppPaths m_paths;
    std::function<QDateTime()> m_clock;
    QLineEdit* m_reds = nullptr;
    QLineEdit* m_blues = nullptr;
    QComboBox* m_guarantee = nullptr;
    QSpinBox* m_lastDraws = nullptr;
    BetListView* m_betList = nullptr;
    QLabel* m_cost = nullptr;
    QLabel* m_comparison = nullptr;
    QLabel* m_promise = nullptr;
    PictureButton* m_take = nullptr;
    PictureButton* m_make = nullptr;
    PictureButton* m_save = nullptr;
    PictureButton* m_backtest = nullptr;
    PictureButton* m_back = nullptr;
    PictureButton* m_shrink = nullptr;
    QPlainTextEdit* m_result = nullptr;
    Job* m_job = nullptr;
    ShrinkLauncher* m_shrinkLauncher = nullptr;
    wheels::WheelKind m_kind;
    QString m_wheelComparison;
    std::optional<ListBefore> m_listBefore;
};

} // namespace gui
