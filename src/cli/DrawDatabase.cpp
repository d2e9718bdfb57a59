#include "cli/DrawDatabase.h"

#include <QFileInfo>

#include "core/draws/DrawStore.h"

namespace cli {

std::optional<QString> missingDrawDatabase(const app::AppPaths& paths)
{
    const QString file = paths.sqlDataDir + QString::fromLatin1(draws::DRAW_DATABASE_FILE);
    if (QFileInfo(file).isFile())
        return std::nullopt;
    return QStringLiteral("开奖数据库不存在：") + file;
}

std::optional<QList<draws::DrawRecord>> loadAllDraws(const Context& context)
{
    const auto paths = context.paths();
    if (const auto missing = missingDrawDatabase(paths)) {
        context.refuse(*missing);
        return std::nullopt;
    }
    const draws::DrawStore store(paths);
    auto all = store.allDraws();
    if (all.isEmpty()) {
        context.refuse(QStringLiteral("开奖数据库无法读取或没有记录：") + store.databaseFile());
        return std::nullopt;
    }
    return all;
}

} // namespace cli
