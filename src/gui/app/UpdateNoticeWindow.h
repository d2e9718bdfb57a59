#pragma once

#include <QUrl>
#include <QWidget>
#include <functional>

#include "core/app/VersionCheck.h"

class QTextBrowser;

namespace gui {

/// The update notice: 300 × 268 at the lower right of the screen, a title "自动更新", a close button
/// "CloseupWinButton" and the notice text in "tBox", whose link opens through the given opener.
/// Deletes itself when closed; as a child window of the main window it also goes when that window does.
class UpdateNoticeWindow : public QWidget
{
    Q_OBJECT

public:
    UpdateNoticeWindow(const app::UpdateNotice& notice, std::function<void(const QUrl&)> openUrl,
                       QWidget* parent = nullptr);

    QTextBrowser* textBox() const { return m_text; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QTextBrowser* m_text = nullptr;
};

/// The notice text as rich text: the template filled with the three texts (escaped, so an address cannot
/// break the markup), its CR LF breaks as line breaks and its runs of spaces kept.
QString noticeRichText(const app::UpdateNotice& notice);

} // namespace gui
