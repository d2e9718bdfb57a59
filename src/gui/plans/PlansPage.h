#pragma once

#include <QWidget>

class QGroupBox;
class QPlainTextEdit;
class QTreeWidget;

namespace gui {

class AppContext;
class CastingPage;
class PictureButton;
class PlansController;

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

    /// Makes the page work: creates its controller (a child of the page), which also saves plans from the
    /// casting page's save button. `context` and `castingPage` must outlive this page.
    void connectFeatures(AppContext& context, CastingPage* castingPage);
    PlansController* controller() const { return m_controller; }

protected:
    /// The list's group fills the page beside the fixed-width result group, the two buttons below them.
    void resizeEvent(QResizeEvent* event) override;

private:
    QGroupBox* m_listGroup = nullptr;
    QTreeWidget* m_list = nullptr;
    QGroupBox* m_resultGroup = nullptr;
    QPlainTextEdit* m_result = nullptr;
    PictureButton* m_delete = nullptr;
    PictureButton* m_clear = nullptr;
    PlansController* m_controller = nullptr;
};

} // namespace gui
