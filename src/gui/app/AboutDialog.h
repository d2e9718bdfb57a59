#pragma once

#include <QDialog>
#include <QUrl>
#include <functional>

#include "core/common/Settings.h"

namespace gui {

/// The 380 x 360 about window: the product name, a link to the product web site, three contact links
/// (their targets are settings), the legal notice and a close button "s_closeAboutButton".
class AboutDialog : public QDialog
{
    Q_OBJECT

public:
    explicit AboutDialog(const common::Settings& settings, QWidget* parent = nullptr);

    void setUrlOpener(std::function<void(const QUrl&)> opener) { m_openUrl = std::move(opener); }

    /// The legal notice shown in the read-only box.
    static QString legalNotice();

private:
    std::function<void(const QUrl&)> m_openUrl;
};

} // namespace gui
