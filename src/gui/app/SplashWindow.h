#pragma once

#include <QTimer>
#include <QWidget>

class QLabel;

namespace gui {

/// The 480 x 300 start window: "系统正在载入,请稍候..." at its lower left and the empty label "verlable".
/// It closes itself after `delayMs` (3 s) or on a double-click, and then emits `finished` once.
class SplashWindow : public QWidget
{
    Q_OBJECT

public:
    explicit SplashWindow(int delayMs = 3000, QWidget* parent = nullptr);
    ~SplashWindow() override;

    QTimer* timer() { return &m_timer; }

signals:
    /// The splash is going away: time to open the main window.
    void finished();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void dismiss();

    QTimer m_timer;
    bool m_done = false;
};

} // namespace gui
