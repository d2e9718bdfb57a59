#include "gui/app/SplashWindow.h"

#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include "gui/app/Pictures.h"
#include "gui/app/Theme.h"

namespace gui {

SplashWindow::SplashWindow(int delayMs, QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("splash"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(480, 300);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    auto* loading = new QLabel(QStringLiteral("系统正在载入,请稍候..."), this);
    loading->setObjectName(QStringLiteral("loadingLabel"));
    loading->setGeometry(16, 268, 220, 20);
    loading->setStyleSheet(QStringLiteral("color: #f4f7f9;"));
    auto* version = new QLabel(this);
    version->setObjectName(QStringLiteral("verlable"));
    version->setGeometry(240, 268, 220, 20);

    m_timer.setObjectName(QStringLiteral("opencookie"));
    m_timer.setInterval(delayMs);
    connect(&m_timer, &QTimer::timeout, this, &SplashWindow::dismiss);
    m_timer.start();
}

SplashWindow::~SplashWindow()
{
    if (!m_done) {
        m_done = true;
        emit finished();
    }
}

void SplashWindow::dismiss()
{
    m_timer.stop();
    if (m_done)
        return;
    m_done = true;
    emit finished();
    close();
}

void SplashWindow::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
    dismiss();
}

void SplashWindow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient bg(0, 0, 0, height());
    bg.setColorAt(0, theme::titleBar().lighter(115));
    bg.setColorAt(1, theme::titleBar().darker(115));
    p.fillRect(rect(), bg);
    const QPixmap art = pictures::welcome().scaled(360, 240, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    p.drawPixmap((width() - art.width()) / 2, 18, art);
}

} // namespace gui
