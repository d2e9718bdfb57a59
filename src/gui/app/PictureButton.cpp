#include "gui/app/PictureButton.h"

#include <QEnterEvent>
#include <QPainter>
#include <QPainterPath>

#include "gui/app/Theme.h"

namespace gui {

PictureButton::PictureButton(const QString& objectName, const QString& text, QWidget* parent) : QAbstractButton(parent)
{
    setObjectName(objectName);
    setText(text);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    resize(88, 32);
}

PictureButton::PictureButton(const QString& objectName, Glyph glyph, QWidget* parent)
    : QAbstractButton(parent), m_glyph(glyph)
{
    setObjectName(objectName);
    setFocusPolicy(Qt::NoFocus);
    resize(24, 24);
}

void PictureButton::setGlyph(Glyph glyph)
{
    m_glyph = glyph;
    update();
}

QString PictureButton::pictureSet() const
{
    switch (m_glyph) {
    case Glyph::Minimise:
        return QStringLiteral("minimise");
    case Glyph::Maximise:
        return QStringLiteral("maximise");
    case Glyph::Restore:
        return QStringLiteral("restore");
    case Glyph::Close:
        return QStringLiteral("close");
    case Glyph::None:
        break;
    }
    return QStringLiteral("label");
}

void PictureButton::setPictureSet(const QString& name)
{
    if (name == u"restore")
        setGlyph(Glyph::Restore);
    else if (name == u"maximise")
        setGlyph(Glyph::Maximise);
}

QSize PictureButton::sizeHint() const
{
    return m_glyph == Glyph::None ? QSize(88, 32) : QSize(24, 24);
}

void PictureButton::enterEvent(QEnterEvent* event)
{
    m_hot = true;
    update();
    QAbstractButton::enterEvent(event);
}

void PictureButton::leaveEvent(QEvent* event)
{
    m_hot = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void PictureButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const bool down = isDown();

    if (m_glyph != Glyph::None) {
        // Title-bar glyphs: a soft round face only while hot.
        if (m_hot || down) {
            p.setPen(Qt::NoPen);
            p.setBrush(m_glyph == Glyph::Close ? theme::closeHot() : theme::titleHot());
            p.drawRoundedRect(r, 4, 4);
        }
        QPen pen(theme::titleText(), 1.6);
        pen.setCapStyle(Qt::RoundCap);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        const QRectF g = r.adjusted(7, 7, -7, -7);
        switch (m_glyph) {
        case Glyph::Minimise:
            p.drawLine(QPointF(g.left(), g.center().y() + 3), QPointF(g.right(), g.center().y() + 3));
            break;
        case Glyph::Maximise:
            p.drawRect(g);
            break;
        case Glyph::Restore:
            p.drawRect(g.adjusted(0, 3, -3, 0));
            p.drawPolyline(QPolygonF{QPointF(g.left() + 3, g.top() + 3), QPointF(g.left() + 3, g.top()),
                                     QPointF(g.right(), g.top()), QPointF(g.right(), g.bottom() - 3),
                                     QPointF(g.right() - 3, g.bottom() - 3)});
            break;
        case Glyph::Close:
            p.drawLine(g.topLeft(), g.bottomRight());
            p.drawLine(g.topRight(), g.bottomLeft());
            break;
        case Glyph::None:
            break;
        }
        return;
    }

    QColor top = theme::buttonTop();
    QColor bottom = theme::buttonBottom();
    QColor textColour = theme::buttonText();
    if (!isEnabled()) {
        top = theme::buttonDisabled();
        bottom = theme::buttonDisabled().darker(105);
        textColour = theme::buttonDisabledText();
    } else if (down) {
        top = bottom.darker(110);
        bottom = top;
    } else if (m_hot) {
        top = top.lighter(112);
        bottom = bottom.lighter(112);
    }
    QLinearGradient gradient(r.topLeft(), r.bottomLeft());
    gradient.setColorAt(0, top);
    gradient.setColorAt(1, bottom);
    p.setPen(QPen(isEnabled() ? theme::buttonBorder() : theme::buttonDisabled().darker(120), 1));
    p.setBrush(gradient);
    p.drawRoundedRect(r, 6, 6);
    if (hasFocus() && isEnabled()) {
        p.setPen(QPen(theme::accent(), 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(r.adjusted(2, 2, -2, -2), 4, 4);
    }
    p.setPen(textColour);
    QFont f = font();
    f.setBold(true);
    p.setFont(f);
    p.drawText(rect(), Qt::AlignCenter, text());
}

} // namespace gui
