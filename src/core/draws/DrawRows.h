#pragma once

#include <QList>

#include "core/common/SqliteDb.h"
#include "core/draws/DrawRecord.h"

namespace draws {

/// Writes `rows` with their ids in one transaction through `insertSql`, an INSERT of the five columns in the
/// order id, qihao, riqi, hong, lan. False when any step fails; `db.error()` then says why.
bool insertDrawRows(common::SqliteDb& db, const char* insertSql, const QList<DrawRecord>& rows);

} // namespace draws
