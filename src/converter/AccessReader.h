#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "core/common/Result.h"
#include "core/draws/DrawRecord.h"

namespace converter {

/// Reads the table "ssqtable" (id, qihao, riqi, hong, lan) of an Access (Jet) file with libmdb.
/// The database password of such files only guards Access's own front end; libmdb reads the pages
/// without it, so none is asked for here.
///
/// libmdb trusts the file it reads: a damaged file can make it read through a null pointer, loop or
/// allocate without end. This code is therefore linked into the helper yaolan-access-convert only, never
/// into yaolan or yaolan-cli; they run the helper through draws::AccessImport::readIsolated().
class AccessReader
{
public:
    /// Every row in the table's stored order. `riqi` is the raw Date/Time double (days since 1899-12-30),
    /// never a formatted text. Refused when the file cannot be opened as an Access database, has no
    /// "ssqtable" or lacks one of the five columns, when a row's id or date is missing, or when fewer rows
    /// can be read than the table declares (a truncated file). Rows are not checked for content here.
    /// Messages name `shownName` (the file's own name when empty).
    static common::Result<QList<draws::DrawRecord>> readFile(const QString& path, const QString& shownName = {});

    /// The helper's whole work: `arguments` are INPUT OUTPUT SHOWN-NAME. Limits its own resources, writes
    /// the rows of INPUT into the empty SQLite file OUTPUT (see draws::ACCESS_CONVERTED_TABLE_SQL) and gives
    /// 0; on a refusal writes the message to `messageFd` and gives 1; a usage error gives 2.
    static int runConverter(const QStringList& arguments, int messageFd);
};

} // namespace converter
