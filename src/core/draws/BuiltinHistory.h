#pragma once

#include <QByteArray>
#include <QList>

#include "core/common/Result.h"
#include "core/draws/DrawRecord.h"

namespace draws {

/// The draw history the program carries, as of its build (resources/draws/ssq-draws.csv, compiled in):
/// a first start without a network or a reachable product site installs it instead of the package, and
/// the online update brings it up to date later.
class BuiltinHistory
{
public:
    /// The CSV text (DrawCsv format), oldest first.
    static QByteArray csv();
    /// The rows as DrawCsv reads them (ids 1..n, drawn at 20:30:01).
    static common::Result<QList<DrawRecord>> draws();
};

} // namespace draws
