#pragma once

#include <QWidget>

class QLabel;
class QTimer;

namespace gui {

/// The main window's balloon tip "qq": a small frameless popup with a text, shown at a screen point and
/// hidden again after its duration. It takes no clicks: they reach the control below it.
class BalloonTip : public QWidget
{
    Q_OBJECT

public:
    explicit BalloonTip(QWidget* parent = nullptr);

    /// How long the next showText keeps the tip up, in milliseconds.
    void setDuration(int durationMs) { m_durationMs = durationMs; }
    int duration() const { return m_durationMs; }

    /// Shows `text` with the tip's top-left corner at the screen point `globalPos`.
    void showText(const QPoint& globalPos, const QString& text);

    QString text() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QLabel* m_label = nullptr;
    QTimer* m_hideTimer = nullptr;
    int m_durationMs = 3000;
};

} // namespace gui
