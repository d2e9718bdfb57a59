#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

namespace cli {

/// A wall-clock moment written "YYYY-MM-DD HH:MM:SS" (China Standard Time); nullopt unless it is exactly
/// that form and a real date and time.
std::optional<QDateTime> parseMoment(const QString& text);

/// The refusal message for a text that is not such a moment.
QString badMomentMessage(const QString& text);

} // namespace cli
