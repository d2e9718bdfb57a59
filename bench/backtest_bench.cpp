// Backtest of a 10,000-bet plan over the whole stored history (3,493 draws). Target: at most 0.5 s on one core.
#include <benchmark/benchmark.h>

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include "core/app/AppPaths.h"
#include "core/common/OleDateTime.h"
#include "core/common/SqliteDb.h"
#include "core/draws/DrawStore.h"
#include "core/prize/Backtest.h"

namespace {

/// A data root whose SqlData/ssq.db holds the real history (tests/data/ssq-draws.csv).
struct RealHistoryRoot
{
    QTemporaryDir dir;
    QTemporaryDir systemDir;
    app::AppPaths paths;

    RealHistoryRoot()
    {
        paths = app::buildPaths(dir.path(), systemDir.path());
        QFile csv(QStringLiteral(YAOLAN_TEST_DATA_DIR "/ssq-draws.csv"));
        if (!csv.open(QIODevice::ReadOnly))
            qFatal("cannot read ssq-draws.csv");
        common::SqliteDb db;
        db.open(paths.sqlDataDir + QString::fromLatin1(draws::DRAW_DATABASE_FILE));
        db.exec(draws::DRAW_TABLE_SQL);
        common::SqliteTransaction tx(db);
        auto insert = db.prepare("INSERT INTO ssqtable (qihao, riqi, hong, lan) VALUES (?, ?, ?, ?)");
        csv.readLine();
        while (!csv.atEnd()) {
            const QStringList f = QString::fromUtf8(csv.readLine()).trimmed().split(u',');
            if (f.size() != 4)
                continue;
            insert.reset();
            const QDateTime t(QDate::fromString(f[1], Qt::ISODate), QTime(20, 30, 1));
            insert.bind(1, f[0]).bind(2, common::toOleDate(t)).bind(3, f[2]).bind(4, f[3]);
            insert.run();
        }
        tx.commit();
    }
};

/// 10,000 random single bets as a plan's text (CR LF lines), seeded so every run checks the same plan.
QString tenThousandBets()
{
    QRandomGenerator rng(20261213);
    QString text;
    for (int i = 0; i < 10'000; ++i) {
        quint64 mask = 0;
        QStringList reds;
        while (reds.size() < 6) {
            const int n = static_cast<int>(rng.bounded(1, 34));
            if (mask & (quint64(1) << n))
                continue;
            mask |= quint64(1) << n;
            reds << QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
        }
        reds.sort();
        text +=
            reds.join(u' ') + u'|' + QStringLiteral("%1").arg(rng.bounded(1, 17), 2, 10, QLatin1Char('0')) + u"\r\n";
    }
    return text;
}

/// What `check --last 3493` and the analysis page do: read every stored draw, read the bets, check them all.
void BM_BacktestWholeHistory(benchmark::State& state)
{
    const RealHistoryRoot root;
    const QString plan = tenThousandBets();
    int drawCount = 0;
    quint64 pairs = 0;
    for (auto _ : state) {
        const draws::DrawStore store(root.paths);
        const auto read = store.allDraws();
        if (!read) {
            state.SkipWithError(read.error().message.toStdString().c_str());
            return;
        }
        const auto& all = *read;
        const auto bets = prize::BacktestBets::fromText(plan);
        const auto summary = prize::runBacktest(bets, all);
        drawCount = summary.draws;
        pairs = summary.bets * static_cast<quint64>(summary.draws);
        benchmark::DoNotOptimize(summary.wins);
    }
    state.counters["draws"] = drawCount;
    state.counters["bet_draws"] = static_cast<double>(pairs);
}
BENCHMARK(BM_BacktestWholeHistory)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
