#pragma once

#include <QHash>
#include <QObject>
#include <QPixmap>
#include <QPointer>

class QLabel;
class QTimer;

namespace gui {

/// Shows line pictures in 60 x 5 picture boxes. The pictures of moving lines (no back, three backs) blink red
/// and blue every BLINK_INTERVAL_MS on one shared timer; the others are still. Each box remembers the line it
/// shows, so the picture can be told by identity rather than by its pixels.
class LinePictures : public QObject
{
    Q_OBJECT

public:
    static constexpr int BLINK_INTERVAL_MS = 70;

    explicit LinePictures(QObject* parent = nullptr, int blinkIntervalMs = BLINK_INTERVAL_MS);

    /// Shows the line of a throw with `backs` backs (0..3) in `box`; backs -1 empties the box.
    void show(QLabel* box, int backs);

    /// The backs of the line `box` shows, -1 when it shows none.
    static int backsShown(const QLabel* box);
    /// Whether `box` shows a blinking (moving) line.
    bool isBlinking(const QLabel* box) const;
    /// The frame of a line picture, the same object for every call (cached).
    static QPixmap frame(int backs, bool blueFrame);

    QTimer* blinkTimer() const { return m_timer; }

private:
    void blink();

    QTimer* m_timer = nullptr;
    QHash<QLabel*, QPointer<QLabel>> m_blinking;
    bool m_blue = false;
};

} // namespace gui
