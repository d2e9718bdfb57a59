#pragma once

#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <memory>

#include "core/app/AppPaths.h"
#include "core/draws/DrawRecord.h"

namespace testsupport {

/// The real draw history (tests/data/ssq-draws.csv), oldest first, ids 1..n, riqi at 20:30:01.
const QList<draws::DrawRecord>& realDraws();

/// A draw record from its parts; riqi is `date` ("YYYY-MM-DD") at 20:30:01.
draws::DrawRecord makeDraw(int id, const QString& issue, const QString& date, const QString& reds, const QString& blue);

/// Writes SqlData/ssq.db under `paths` holding `rows` in the given order (oldest first; ids as given).
void writeDrawDatabase(const app::AppPaths& paths, const QList<draws::DrawRecord>& rows);

/// A temporary data root with its folders built (Plan, Upadate, SqlData) and a private system folder.
struct TempDataRoot
{
    TempDataRoot();
    QTemporaryDir dir;
    QTemporaryDir systemDir;
    app::AppPaths paths;
    QString drawDatabase() const { return paths.sqlDataDir + QStringLiteral("ssq.db"); }
};

} // namespace testsupport
