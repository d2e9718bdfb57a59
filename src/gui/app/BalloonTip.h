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

    /// Where the tip stands relative to its point.
    enum class Placement
    {
        Below, ///< the tip's top-left corner at the point
        Above, ///< the tip's bottom-left corner at the point
    };

    /// Shows `text` at the screen point `globalPos`, placed as asked and then moved as little as needed
    /// to lie wholly on the screen that holds the point.
    void showText(const QPoint& globalPos, const QString& text, Placement placement = Placement::Below);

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
