#pragma once

#include <QList>
#include <optional>

#include "cli/Command.h"
#include "core/draws/DrawRecord.h"

namespace cli {

/// Every draw of the data root's database, oldest first; nullopt after printing why (no database, an
/// unreadable or empty one, or a date out of range) on stderr. Creates no folder.
std::optional<QList<draws::DrawRecord>> loadAllDraws(const Context& context);

/// nullopt when the draw database exists, else the message that refuses the command.
std::optional<QString> missingDrawDatabase(const app::AppPaths& paths);

/// nullopt when the draw database exists, can be read, holds at least one draw and every draw's date is
/// a real date-time; else the message that refuses the command (as `draws list` refuses).
std::optional<QString> drawDatabaseProblem(const app::AppPaths& paths);

} // namespace cli
