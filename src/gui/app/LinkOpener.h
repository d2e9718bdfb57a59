#pragma once

#include <QUrl>
#include <functional>

class QWidget;

namespace gui {

/// Opens a web address with `open` (the default browser); when that fails, says so and offers to copy the
/// address to the clipboard (through the Prompter, so a test can answer). True when the browser opened.
bool openOrOfferCopy(QWidget* parent, const QUrl& url, const std::function<bool(const QUrl&)>& open);

/// The question asked when no browser could be started for `url`.
QString browserFailedText(const QUrl& url);

} // namespace gui
