#include "gui/app/LinkOpener.h"

#include <QClipboard>
#include <QGuiApplication>

#include "gui/app/Prompter.h"

namespace gui {

QString browserFailedText(const QUrl& url)
{
    return QStringLiteral("无法打开浏览器访问以下网址：\n%1\n\n是否将网址复制到剪贴板，以便粘贴到浏览器中打开？")
        .arg(url.toString());
}

bool openOrOfferCopy(QWidget* parent, const QUrl& url, const std::function<bool(const QUrl&)>& open)
{
    if (open && open(url))
        return true;
    if (Prompter::instance().askYesNo(parent, Prompter::defaultCaption(), browserFailedText(url))) {
        if (QClipboard* clipboard = QGuiApplication::clipboard())
            clipboard->setText(url.toString());
    }
    return false;
}

} // namespace gui
