#include "core/draws/DrawRows.h"

namespace draws {

bool insertDrawRows(common::SqliteDb& db, const char* insertSql, const QList<DrawRecord>& rows)
{
    common::SqliteTransaction tx(db);
    auto insert = db.prepare(insertSql);
    if (!tx.isActive() || !insert.isValid())
        return false;
    for (const auto& r : rows) {
        insert.reset();
        insert.bind(1, r.id).bind(2, r.qihao).bind(3, r.riqi).bind(4, r.hong).bind(5, r.lan);
        if (!insert.run())
            return false;
    }
    return tx.commit();
}

} // namespace draws
