#include "support/DrawFixtures.h"

#include <stdexcept>

#include <QDate>
#include <QFile>

#include "core/common/OleDateTime.h"
#include "core/common/SqliteDb.h"
#include "core/draws/DrawStore.h"
#include "support/TestEnv.h"

namespace testsupport {

draws::DrawRecord makeDraw(int id, const QString& issue, const QString& date, const QString& reds, const QString& blue)
{
    draws::DrawRecord r;
    r.id = id;
    r.qihao = issue;
    r.riqi = common::toOleDate(QDateTime(QDate::fromString(date, Qt::ISODate), QTime(20, 30, 1)));
    r.hong = reds;
    r.lan = blue;
    return r;
}

const QList<draws::DrawRecord>& realDraws()
{
    static const QList<draws::DrawRecord> rows = [] {
        QList<draws::DrawRecord> out;
        QFile file(testDataDir() + QStringLiteral("/ssq-draws.csv"));
        if (!file.open(QIODevice::ReadOnly))
            throw std::runtime_error("cannot read ssq-draws.csv");
        file.readLine(); // header
        int id = 0;
        while (!file.atEnd()) {
            const QString line = QString::fromUtf8(file.readLine()).trimmed();
            if (line.isEmpty())
                continue;
            const QStringList f = line.split(u',');
            out.append(makeDraw(++id, f[0], f[1], f[2], f[3]));
        }
        return out;
    }();
    return rows;
}

void writeDrawDatabase(const app::AppPaths& paths, const QList<draws::DrawRecord>& rows)
{
    const QString file = paths.sqlDataDir + QStringLiteral("ssq.db");
    QFile::remove(file);
    common::SqliteDb db;
    if (!db.open(file))
        throw std::runtime_error("cannot create ssq.db");
    db.exec(draws::DRAW_TABLE_SQL);
    common::SqliteTransaction tx(db);
    auto insert = db.prepare("INSERT INTO ssqtable (id, qihao, riqi, hong, lan) VALUES (?, ?, ?, ?, ?)");
    for (const auto& r : rows) {
        insert.reset();
        insert.bind(1, r.id).bind(2, r.qihao).bind(3, r.riqi).bind(4, r.hong).bind(5, r.lan);
        if (!insert.run())
            throw std::runtime_error("insert failed");
    }
    tx.commit();
}

TempDataRoot::TempDataRoot()
{
    paths = app::buildPaths(dir.path(), systemDir.path());
}

} // namespace testsupport
