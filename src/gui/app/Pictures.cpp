#include "gui/app/Pictures.h"

#include <QPainter>
#include <QtMath>
#include <QPainterPath>
#include <QRadialGradient>

#include "gui/app/Theme.h"

namespace gui::pictures {

namespace {

QPixmap transparent(int w, int h)
{
    QPixmap pm(w, h);
    pm.fill(Qt::transparent);
    return pm;
}

QPixmap drawCoin(bool face)
{
    QPixmap pm = transparent(100, 100);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient metal(QPointF(38, 34), 70);
    metal.setColorAt(0, QColor(0xe8, 0xc9, 0x7a));
    metal.setColorAt(0.7, QColor(0xb8, 0x8a, 0x3a));
    metal.setColorAt(1, QColor(0x7d, 0x5a, 0x22));
    p.setPen(QPen(QColor(0x6b, 0x4a, 0x1a), 2));
    p.setBrush(metal);
    p.drawEllipse(QRectF(3, 3, 94, 94));
    p.setPen(QPen(QColor(0x8a, 0x63, 0x26), 2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(11, 11, 78, 78));
    // The square hole.
    p.setPen(QPen(QColor(0x6b, 0x4a, 0x1a), 2));
    p.setBrush(QColor(0xf7, 0xf9, 0xfb));
    p.drawRect(QRectF(39, 39, 22, 22));
    if (face) {
        QFont f(QStringLiteral("Noto Serif CJK SC"));
        f.setPixelSize(20);
        f.setBold(true);
        p.setFont(f);
        p.setPen(QColor(0x4a, 0x32, 0x10));
        p.drawText(QRectF(38, 12, 24, 26), Qt::AlignCenter, QStringLiteral("乾"));
        p.drawText(QRectF(38, 62, 24, 26), Qt::AlignCenter, QStringLiteral("隆"));
        p.drawText(QRectF(62, 38, 24, 24), Qt::AlignCenter, QStringLiteral("通"));
        p.drawText(QRectF(14, 38, 24, 24), Qt::AlignCenter, QStringLiteral("宝"));
    } else {
        // The back: two crescent marks either side of the hole.
        p.setPen(QPen(QColor(0x6b, 0x4a, 0x1a), 3, Qt::SolidLine, Qt::RoundCap));
        p.drawArc(QRectF(18, 36, 18, 28), 120 * 16, 120 * 16);
        p.drawArc(QRectF(64, 36, 18, 28), -60 * 16, 120 * 16);
    }
    return pm;
}

} // namespace

QPixmap logo(int size, qreal devicePixelRatio)
{
    // Drawn at the pixels it will cover, so it stays sharp at any size and screen scale.
    const qreal dpr = qMax<qreal>(1, devicePixelRatio);
    const int pixels = qCeil(size * dpr);
    QPixmap out = transparent(pixels, pixels);
    out.setDevicePixelRatio(dpr);
    QPainter p(&out);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 24.0, size / 24.0);
    p.setPen(Qt::NoPen);
    p.setBrush(theme::buttonTop());
    p.drawEllipse(QRectF(0.5, 0.5, 23, 23));
    p.setBrush(theme::accent());
    p.drawRect(QRectF(6, 6, 12, 2.5));    // yang
    p.drawRect(QRectF(6, 10.75, 5, 2.5)); // yin
    p.drawRect(QRectF(13, 10.75, 5, 2.5));
    p.drawRect(QRectF(6, 15.5, 12, 2.5)); // yang
    return out;
}

QPixmap logo()
{
    static const QPixmap pm = logo(24, 1);
    return pm;
}

QPixmap welcome()
{
    static const QPixmap pm = [] {
        QPixmap out(600, 400);
        out.fill(theme::pageBackground());
        QPainter p(&out);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient sky(0, 0, 0, 400);
        sky.setColorAt(0, QColor(0xf3, 0xf7, 0xf9));
        sky.setColorAt(1, QColor(0xdc, 0xe8, 0xe6));
        p.setPen(Qt::NoPen);
        p.setBrush(sky);
        p.drawRoundedRect(QRectF(10, 10, 580, 380), 18, 18);
        // Eight trigrams around a circle.
        const char* codes[8] = {"111", "112", "121", "122", "211", "212", "221", "222"};
        const QPointF centre(300, 170);
        for (int i = 0; i < 8; ++i) {
            p.save();
            p.translate(centre);
            p.rotate(i * 45.0);
            for (int line = 0; line < 3; ++line) {
                const qreal y = -118 + line * 10;
                p.setBrush(theme::buttonBottom());
                if (codes[i][line] == '1') {
                    p.drawRect(QRectF(-24, y, 48, 5));
                } else {
                    p.drawRect(QRectF(-24, y, 20, 5));
                    p.drawRect(QRectF(4, y, 20, 5));
                }
            }
            p.restore();
        }
        // The taiji at the centre.
        p.setBrush(QColor(0x2f, 0x4f, 0x5f));
        p.drawEllipse(centre, 60, 60);
        QPainterPath light;
        light.moveTo(centre + QPointF(0, -60));
        light.arcTo(QRectF(centre.x() - 60, centre.y() - 60, 120, 120), 90, -180);
        light.arcTo(QRectF(centre.x() - 30, centre.y(), 60, 60), -90, -180);
        light.arcTo(QRectF(centre.x() - 30, centre.y() - 60, 60, 60), -90, 180);
        p.setBrush(QColor(0xf7, 0xf9, 0xfb));
        p.drawPath(light);
        p.drawEllipse(centre + QPointF(0, 30), 9, 9);
        p.setBrush(QColor(0x2f, 0x4f, 0x5f));
        p.drawEllipse(centre + QPointF(0, -30), 9, 9);
        QFont title(QStringLiteral("Noto Serif CJK SC"));
        title.setPixelSize(40);
        title.setBold(true);
        p.setFont(title);
        p.setPen(theme::titleBar());
        p.drawText(QRectF(0, 305, 600, 50), Qt::AlignCenter, QStringLiteral("爻澜 曜衡版"));
        QFont sub(QStringLiteral("Noto Sans CJK SC"));
        sub.setPixelSize(16);
        p.setFont(sub);
        p.setPen(theme::buttonBottom());
        p.drawText(QRectF(0, 352, 600, 26), Qt::AlignCenter, QStringLiteral("以易观数 · 双色球分析"));
        return out;
    }();
    return pm;
}

QPixmap coinFace()
{
    static const QPixmap pm = drawCoin(true);
    return pm;
}

QPixmap coinBack()
{
    static const QPixmap pm = drawCoin(false);
    return pm;
}

QPixmap linePicture(int backs, bool blueFrame)
{
    QPixmap pm = transparent(60, 5);
    QPainter p(&pm);
    const bool moving = backs == 0 || backs == 3;
    const QColor colour = (moving && blueFrame) ? QColor(0, 0, 255) : QColor(255, 0, 0);
    const bool solid = backs == 1 || backs == 3;
    if (solid) {
        p.fillRect(0, 0, 60, 5, colour);
    } else {
        p.fillRect(0, 0, 25, 5, colour);
        p.fillRect(35, 0, 25, 5, colour);
    }
    return pm;
}

} // namespace gui::pictures
