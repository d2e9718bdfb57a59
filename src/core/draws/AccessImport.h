#pragma once

#include <QList>
#include <QString>

#include "core/common/Result.h"
#include "core/draws/DrawRecord.h"

namespace draws {

/// Reads the table "ssqtable" (id, qihao, riqi, hong, lan) of an Access (Jet) file with libmdb.
/// The database password of such files only guards Access's own front end; libmdb reads the pages
/// without it, so none is asked for here.
class AccessImport
{
public:
    /// Every row in the table's stored order. `riqi` is the raw Date/Time double (days since 1899-12-30),
    /// never a formatted text. Refused when the file cannot be opened as an Access database, has no
    /// "ssqtable" or lacks one of the five columns, when a row's id or date is missing, or when fewer rows
    /// can be read than the table declares (a truncated file). Rows are not checked for content here.
    static common::Result<QList<DrawRecord>> readFile(const QString& path);
};

} // namespace draws
