#pragma once

#include <QWidget>

class QComboBox;
class QLabel;
class QPlainTextEdit;

namespace gui {

class AppContext;
class PictureButton;
class PrizeController;

/// Page "moni" of "mainJia": a recent draw ("组合框1" with its red and blue labels), a saved plan
/// ("jg_ListBox"), the plan's bets ("编辑框2"), the check button and the results ("编辑框3"), each box under
/// a heading that says what it holds.
class PrizePage : public QWidget
{
    Q_OBJECT

public:
    explicit PrizePage(QWidget* parent = nullptr);

    QComboBox* issueCombo() const { return m_issues; }
    QComboBox* planCombo() const { return m_plans; }
    QLabel* redLabel() const { return m_red; }
    QLabel* blueLabel() const { return m_blue; }
    QPlainTextEdit* betsBox() const { return m_bets; }
    QPlainTextEdit* resultsBox() const { return m_results; }
    PictureButton* checkButton() const { return m_check; }

    /// Makes the page work: creates its controller (a child of the page). `context` must outlive the page.
    void connectFeatures(AppContext& context);
    PrizeController* controller() const { return m_controller; }

protected:
    /// The bets and the results as two headed columns across the page's width and down to its bottom, the
    /// check button between them.
    void resizeEvent(QResizeEvent* event) override;

private:
    void fitPlanCombo();
    QComboBox* m_issues = nullptr;
    QComboBox* m_plans = nullptr;
    QLabel* m_red = nullptr;
    QLabel* m_blue = nullptr;
    QLabel* m_betsHeading = nullptr;
    QLabel* m_resultsHeading = nullptr;
    QPlainTextEdit* m_bets = nullptr;
    QPlainTextEdit* m_results = nullptr;
    PictureButton* m_check = nullptr;
    PrizeController* m_controller = nullptr;
};

} // namespace gui
