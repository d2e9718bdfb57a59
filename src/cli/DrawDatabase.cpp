#include "cli/DrawDatabase.h"

#include <variant>

#include <QFileInfo>

#include "core/common/FileCheck.h"
#include "core/common/OleDateTime.h"
#include "core/draws/DrawStore.h"

namespace cli {

std::optional<QString> missingDrawDatabase(const app::AppPaths& paths)
{
    const QString file = paths.sqlDataDir + QString::fromLatin1(draws::DRAW_DATABASE_FILE);
    if (common::pathKind(file) == common::PathKind::Missing)
        return QStringLiteral("开奖数据库不存在：") + file;
    if (auto refused = common::checkDatabasePath(file, QStringLiteral("开奖数据库")))
        return refused->message;
    return std::nullopt;
}

namespace {

std::variant<QList<draws::DrawRecord>, QString> readAllDraws(const app::AppPaths& paths)
{
    if (auto missing = missingDrawDatabase(paths))
        return *missing;
    const draws::DrawStore store(paths);
    auto read = store.allDraws();
    if (!read)
        return QStringLiteral("开奖数据库无法读取或没有记录：") + store.databaseFile() + u'（' + read.error().message +
               u'）';
    QList<draws::DrawRecord> all = std::move(*read);
    if (all.isEmpty())
        return QStringLiteral("开奖数据库无法读取或没有记录：") + store.databaseFile();
    // A database written by another tool may hold any real in riqi.
    for (const auto& d : all) {
        if (!common::isOleDateInRange(d.riqi))
            return QStringLiteral("开奖数据库中第 %1 期的日期超出范围：%2").arg(d.qihao, store.databaseFile());
    }
    return all;
}

} // namespace

std::optional<QString> drawDatabaseProblem(const app::AppPaths& paths)
{
    auto read = readAllDraws(paths);
    if (auto* problem = std::get_if<QString>(&read))
        return *problem;
    return std::nullopt;
}

std::optional<QList<draws::DrawRecord>> loadAllDraws(const Context& context)
{
    auto read = readAllDraws(context.readPaths());
    if (auto* problem = std::get_if<QString>(&read)) {
        context.refuse(*problem);
        return std::nullopt;
    }
    return std::get<QList<draws::DrawRecord>>(std::move(read));
}

} // namespace cli
