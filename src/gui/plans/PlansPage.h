#pragma once

#include <QWidget>

class QGroupBox;
class QPlainTextEdit;
class QTreeWidget;

namespace gui {

class PictureButton;

/// Page "host" of "mainJia": the saved plans ("超级列表框1"), the bets of the clicked plan ("编辑框1"),
/// and the delete and clear buttons.
class PlansPage : public QWidget
{
    Q_OBJECT

public:
    explicit PlansPage(QWidget* parent = nullptr);

    QTreeWidget* planList() const { return m_list; }
    QPlainTextEdit* resultBox() const { return m_result; }
    PictureButton* deleteButton() const { return m_delete; }
    PictureButton* clearButton() const { return m_clear; }

private:
    QGroupBox* m_listGroup = nullptr;
    QTreeWidget* m_list = nullptr;
    QGroupBox* m_resultGroup = nullptr;
    QPlainTextEdit* m_result = nullptr;
    PictureButton* m_delete = nullptr;
    PictureButton* m_clear = nullptr;
};

} // namespace gui
