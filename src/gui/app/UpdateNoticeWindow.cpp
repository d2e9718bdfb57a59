#include "gui/app/UpdateNoticeWindow.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QTextBrowser>
#include <QTextDocument>
#include <QtMath>

#include "gui/app/PictureButton.h"
#include "gui/app/Theme.h"

namespace gui {

QString noticeRichText(const app::UpdateNotice& notice)
{
    QString text = app::noticeText(notice.runningVersion.toHtmlEscaped(), notice.publishedVersion.toHtmlEscaped(),
                                   notice.downloadAddress.toHtmlEscaped());
    text.replace(QStringLiteral("\r\n"), QStringLiteral("<br>"));
    return QStringLiteral("<div style=\"white-space: pre-wrap;\">") + text + QStringLiteral("</div>");
}

UpdateNoticeWindow::UpdateNoticeWindow(const app::UpdateNotice& notice, std::function<void(const QUrl&)> openUrl,
                                       QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("UpdateNoticeWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("自动更新"));

    auto* title = new QLabel(QStringLiteral("自动更新"), this);
    title->setObjectName(QStringLiteral("m_title"));
    title->setGeometry(10, 6, 200, 18);
    title->setStyleSheet(QStringLiteral("color: #f4f7f9; font-weight: bold;"));
    auto* close = new PictureButton(QStringLiteral("CloseupWinButton"), PictureButton::Glyph::Close, this);
    close->setGeometry(300 - 28, 4, 24, 24);
    connect(close, &QAbstractButton::clicked, this, &QWidget::close);

    m_text = new QTextBrowser(this);
    m_text->setObjectName(QStringLiteral("tBox"));
    m_text->setOpenLinks(false);
    m_text->setHtml(noticeRichText(notice));
    // As tall as its text needs (at least the designed 268), so the download link at the end is never cut
    // off, whatever the font.
    const int textWidth = 300 - 12;
    m_text->document()->setTextWidth(textWidth - 2 * m_text->frameWidth());
    const int textHeight = qCeil(m_text->document()->size().height()) + 2 * m_text->frameWidth() + 4;
    const int windowHeight = qMax(268, 32 + textHeight + 6);
    m_text->setGeometry(6, 32, textWidth, windowHeight - 38);
    connect(m_text, &QTextBrowser::anchorClicked, this, [openUrl = std::move(openUrl)](const QUrl& url) {
        // The link's address came from the version server: open nothing but a web address.
        if (openUrl && app::isDownloadAddress(url.toString()))
            openUrl(url);
    });

    const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    const QSize screenSize = screen ? screen->geometry().size() : QSize(1024, 768);
    setGeometry(screenSize.width() - 320, screenSize.height() - 310 - (windowHeight - 268), 300, windowHeight);
}

void UpdateNoticeWindow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), theme::pageBackground());
    p.fillRect(0, 0, width(), 30, theme::titleBar());
}

} // namespace gui
