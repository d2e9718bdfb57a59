#pragma once

#include <QList>
#include <optional>

#include "cli/Command.h"
#include "core/draws/DrawRecord.h"

namespace cli {

/// Every draw of the data root's database, oldest first; nullopt after printing why (no database, or an
/// unreadable or empty one) on stderr.
std::optional<QList<draws::DrawRecord>> loadAllDraws(const Context& context);

/// nullopt when the draw database exists, else the message that refuses the command.
std::optional<QString> missingDrawDatabase(const app::AppPaths& paths);

} // namespace cli
