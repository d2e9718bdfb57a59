#include "gui/app/BalloonTip.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QTimer>
#include <QVBoxLayout>

namespace gui {

namespace {

constexpr qreal kCornerRadius = 6;

} // namespace

BalloonTip::BalloonTip(QWidget* parent)
    // Clicks go through the tip to what lies below it (the button it points to); its rounded shape is a
    // window mask, so without a compositor its corners are not drawn black.
    : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowTransparentForInput)
{
    setObjectName(QStringLiteral("qq"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_label = new QLabel(this);
    m_label->setWordWrap(true);
    m_label->setMaximumWidth(320);
    m_label->setStyleSheet(QStringLiteral("color: #233d4a;"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 10, 12, 10);
    layout->addWidget(m_label);
    m_hideTimer = new QTimer(this);
    m_hideTimer->setSingleShot(true);
    connect(m_hideTimer, &QTimer::timeout, this, &QWidget::hide);
}

void BalloonTip::showText(const QPoint& globalPos, const QString& text, Placement placement)
{
    m_label->setText(text);
    adjustSize();
    QPoint topLeft = placement == Placement::Above ? globalPos - QPoint(0, height()) : globalPos;
    const QScreen* screen = QGuiApplication::screenAt(globalPos);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen) {
        const QRect area = screen->availableGeometry();
        topLeft.setX(qBound(area.left(), topLeft.x(), qMax(area.left(), area.right() + 1 - width())));
        topLeft.setY(qBound(area.top(), topLeft.y(), qMax(area.top(), area.bottom() + 1 - height())));
    }
    move(topLeft);
    show();
    m_hideTimer->start(m_durationMs);
}

QString BalloonTip::text() const
{
    return m_label->text();
}

void BalloonTip::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), kCornerRadius, kCornerRadius);
    setMask(QRegion(shape.toFillPolygon().toPolygon()));
}

void BalloonTip::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(0x8a, 0xa4, 0xb2));
    p.setBrush(QColor(0xff, 0xfd, 0xe7));
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kCornerRadius, kCornerRadius);
}

} // namespace gui
