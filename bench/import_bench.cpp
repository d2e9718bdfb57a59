// Importing the full draw history from an Access file into the SQLite draw database: libmdb reads it in the
// converter helper (a process of its own), then the rows are checked, written to a new file and copied into
// ssq.db with SQLite's backup. Target: at most 0.3 s.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "core/app/AppPaths.h"
#include "core/common/OleDateTime.h"
#include "core/draws/PackageInstaller.h"

namespace {

void BM_ImportFullHistoryAccessFile(benchmark::State& state)
{
    // Every real draw as an Access file with the package password.
    const QString mde = QStringLiteral(YAOLAN_TEST_DATA_DIR "/access/ssq-full.mde");
    QTemporaryDir dataRoot;
    const auto paths = app::buildPaths(dataRoot.path(), dataRoot.path());
    draws::PackageInstaller installer(paths, common::chinaStandardNow());
    installer.setConverter(QStringLiteral(YAOLAN_ACCESS_CONVERTER_PATH));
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
