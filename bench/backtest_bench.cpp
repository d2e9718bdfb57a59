// Backtests over the whole stored history (3,493 draws), the plan read from the plan database: a
// 10,000-bet plan (target: at most 50 ms on one core) and the largest plan, 33 reds x 16 blues =
// 17,721,088 bets (target: at most 3 s).
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include "core/app/AppPaths.h"
#include "core/common/OleDateTime.h"
#include "core/common/SqliteDb.h"
#include "core/draws/DrawStore.h"
#include "core/numbers/BetCost.h"
#include "core/numbers/PlanBets.h"
#include "core/plans/PlanStore.h"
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

const QDateTime kNow(QDate(2026, 8, 21), QTime(9, 0));

double peakRssMb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

/// What the analysis page does: read the stored plan piece by piece, read every stored draw, count.
void backtestStoredPlan(benchmark::State& state, const RealHistoryRoot& root, const QString& id)
{
    int drawCount = 0;
    quint64 bets = 0;
    std::array<quint64, 7> wins{};
    for (auto _ : state) {
        plans::PlanStore store(root.paths, kNow);
        prize::BacktestBets read;
        const auto fed = store.readPlanResult(id, [&](const char* data, qsizetype size) {
            read.feed(std::string_view(data, static_cast<std::size_t>(size)));
            return true;
        });
        read.finish();
        const auto all = draws::DrawStore(root.paths).allDraws();
        if (!fed || !all) {
            state.SkipWithError("cannot read the plan or the draws");
            return;
        }
        const auto summary = prize::runBacktest(read, *all);
        drawCount = summary.draws;
        bets = summary.bets;
        wins = summary.wins;
        benchmark::DoNotOptimize(summary.wins);
    }
    state.counters["draws"] = drawCount;
    state.counters["bets"] = static_cast<double>(bets);
    for (int t = 1; t <= 6; ++t)
        state.counters["tier" + std::to_string(t)] = static_cast<double>(wins[static_cast<std::size_t>(t)]);
    state.counters["peak_RSS_MB"] = peakRssMb();
}

void BM_BacktestTenThousandBets(benchmark::State& state)
{
    const RealHistoryRoot root;
    {
        plans::PlanStore store(root.paths, kNow);
        if (!store.insertPlan({0, QStringLiteral("针对2026097期预测方案"), QStringLiteral("2026-8-21-9:0:0"),
                               QStringLiteral("2026097"), 3, tenThousandBets()})) {
            state.SkipWithError("cannot store the plan");
            return;
        }
    }
    backtestStoredPlan(state, root, QStringLiteral("1"));
}
BENCHMARK(BM_BacktestTenThousandBets)->Unit(benchmark::kMillisecond)->UseRealTime();

/// The largest plan. The peak resident size is that of the whole process (run this benchmark alone to
/// read it: --benchmark_filter=Largest).
void BM_BacktestLargestPlan(benchmark::State& state)
{
    const RealHistoryRoot root;
    {
        QStringList reds;
        QStringList blues;
        for (int n = 1; n <= 33; ++n)
            reds.append(QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')));
        for (int n = 1; n <= 16; ++n)
            blues.append(QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')));
        plans::PlanStore store(root.paths, kNow);
        const plans::PlanRecord plan{
            0, QStringLiteral("针对2026097期预测方案"), QStringLiteral("2026-8-21-9:0:0"), QStringLiteral("2026097"), 3,
            {}};
        const auto bets = numbers::BetCost::expandAndPrice(reds.join(u','), blues.join(u',')).bets;
        if (!numbers::insertPlanWithBets(store, plan, bets)) {
            state.SkipWithError("cannot store the plan");
            return;
        }
    }
    backtestStoredPlan(state, root, QStringLiteral("1"));
}
BENCHMARK(BM_BacktestLargestPlan)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

} // namespace

BENCHMARK_MAIN();
