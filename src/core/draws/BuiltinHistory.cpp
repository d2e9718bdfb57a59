#include "core/draws/BuiltinHistory.h"

#include <QFile>

#include "core/draws/DrawCheck.h"
#include "core/draws/DrawCsv.h"

namespace draws {

QByteArray BuiltinHistory::csv()
{
    QFile f(QStringLiteral(":/draws/ssq-draws.csv"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

common::Result<QList<DrawRecord>> BuiltinHistory::draws()
{
    return DrawCsv::parse(csv(), HISTORY_ROW_LIMIT);
}

} // namespace draws
