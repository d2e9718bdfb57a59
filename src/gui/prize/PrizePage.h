#pragma once

#include <QWidget>

class QComboBox;
class QLabel;
class QPlainTextEdit;

namespace gui {

class PictureButton;

/// Page "moni" of "mainJia": a recent draw ("组合框1" with its red and blue labels), a saved plan
/// ("jg_ListBox"), the plan's bets ("编辑框2"), the check button and the results ("编辑框3").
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

private:
    QComboBox* m_issues = nullptr;
    QComboBox* m_plans = nullptr;
    QLabel* m_red = nullptr;
    QLabel* m_blue = nullptr;
    QPlainTextEdit* m_bets = nullptr;
    QPlainTextEdit* m_results = nullptr;
    PictureButton* m_check = nullptr;
};

} // namespace gui
