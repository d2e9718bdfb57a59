#pragma once

#include <QObject>
#include <QPointer>
#include <functional>

class QWidget;

namespace gui {

/// Keeps the keyboard focus on the page the user works on. When a control of the current page is disabled
/// while it has the focus (a toss's button after the sixth line, a check's button while it runs), Qt hands
/// the focus to the next control in the window, which is a navigation button: a Space or Enter meant for
/// the page would leave it. The focus stays on the page instead, and goes back to that control when it is
/// enabled again, unless the user has put it somewhere else meanwhile.
class FocusKeeper : public QObject
{
    Q_OBJECT

public:
    /// `currentPage` answers the page shown now. The keeper is a child of `window` and watches only it.
    FocusKeeper(QWidget* window, std::function<QWidget*()> currentPage);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onFocusChanged(QWidget* old, QWidget* now);

    QWidget* m_window = nullptr;
    std::function<QWidget*()> m_currentPage;
    QPointer<QWidget> m_parkedFrom; ///< the disabled control the focus left
    QPointer<QWidget> m_parkedOn;   ///< the page it rests on meanwhile
};

} // namespace gui
