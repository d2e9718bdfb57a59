// Importing the full draw history from an Access file into a new SQLite draw database
// (read with libmdb, check, write, sync, rename). Target: at most 0.3 s.
#include <benchmark/benchmark.h>

#include <QProcess>
#include <QTemporaryDir>

#include "core/app/AppPaths.h"
#include "core/draws/PackageInstaller.h"

namespace {

void BM_ImportFullHistoryAccessFile(benchmark::State& state)
{
    QTemporaryDir work;
    const QString mde = work.filePath(QStringLiteral("ssq.mde"));
    QProcess tool;
    tool.start(QStringLiteral(YAOLAN_SHARED_TOOLS_DIR "/make-access-db"),
               {QStringLiteral(YAOLAN_SHARED_DATA_DIR "/ssq-draws.csv"), mde, QStringLiteral("--password"),
                QStringLiteral("kqv2041mzt")});
    if (!tool.waitForFinished(120000) || tool.exitCode() != 0) {
        state.SkipWithError("make-access-db failed");
        return;
    }
    QTemporaryDir dataRoot;
    const auto paths = app::buildPaths(dataRoot.path(), dataRoot.path());
    const draws::PackageInstaller installer(paths);
    int rows = 0;
    for (auto _ : state) {
        const auto summary = installer.installAccessFile(mde);
        if (!summary) {
            state.SkipWithError(summary.error().message.toStdString().c_str());
            return;
        }
        rows = summary->rows;
    }
    state.counters["rows"] = rows;
}

} // namespace

BENCHMARK(BM_ImportFullHistoryAccessFile)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
