#include "gui/app/WelcomePage.h"

#include <QLabel>

#include "gui/app/Pictures.h"
#include "gui/app/Theme.h"

namespace gui {

namespace {

constexpr int PICTURE_WIDTH = 600;
constexpr int PICTURE_HEIGHT = 400;

} // namespace

WelcomePage::WelcomePage(QWidget* parent) : QWidget(parent)
{
    m_frame = new QWidget(this);
    m_frame->setObjectName(QStringLiteral("m_pic"));
    theme::usePageBackground(m_frame);
    m_picture = new QLabel(m_frame);
    m_picture->setObjectName(QStringLiteral("wt"));
    m_picture->setPixmap(pictures::welcome());
    m_picture->resize(PICTURE_WIDTH, PICTURE_HEIGHT);
}

void WelcomePage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_frame->setGeometry(0, 0, width(), height());
    // Integer division truncates toward zero, as the centring wants.
    m_picture->move((m_frame->width() - PICTURE_WIDTH) / 2, (m_frame->height() - PICTURE_HEIGHT) / 2);
}

} // namespace gui
