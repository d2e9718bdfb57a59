// Bet expansion, filtering and plan saving on the largest list: 33 reds x 16 blues = 17,721,088 bets.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <fstream>
#include <vector>
#include <string>

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>

#include "core/app/AppPaths.h"
#include "core/common/OleDateTime.h"
#include "core/common/SqliteDb.h"
#include "core/draws/DrawStore.h"
#include "core/numbers/BetCost.h"
#include "core/numbers/NumberFilter.h"
#include "core/numbers/PlanBets.h"
#include "core/numbers/ShrinkFilter.h"
#include "core/plans/PlanStore.h"

namespace {

QString allReds()
{
    QStringList reds;
    for (int n = 1; n <= 33; ++n)
        reds.append(QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')));
    return reds.join(u',');
}

QString allBlues()
{
    QStringList blues;
    for (int n = 1; n <= 16; ++n)
        blues.append(QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')));
    return blues.join(u',');
}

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

long statusKb(const char* field)
{
    std::ifstream in("/proc/self/status");
    std::string line;
    const std::string key = std::string(field) + ":";
    while (std::getline(in, line)) {
        if (line.rfind(key, 0) == 0)
            return std::stol(line.substr(key.size()));
    }
    return -1;
}

/// Resets the peak resident size so that VmHWM measures what follows.
void resetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

void BM_ExpandToDevNull(benchmark::State& state)
{
    const QString reds = allReds();
    const QString blues = allBlues();
    const int fd = ::open("/dev/null", O_WRONLY);
    quint64 bytes = 0;
    for (auto _ : state) {
        const auto e = numbers::BetCost::expandAndPrice(reds, blues);
        e.bets.writeUtf8([&](const char* data, qsizetype size) {
            bytes += static_cast<quint64>(size);
            return ::write(fd, data, static_cast<size_t>(size)) == size;
        });
    }
    ::close(fd);
    state.counters["bets"] = 17721088;
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
}
BENCHMARK(BM_ExpandToDevNull)->Unit(benchmark::kMillisecond)->UseRealTime();

// Banker bet: one banker, the other 32 reds dragged, 16 blues = 3,222,016 bets. Target: at most 50 ms.
void BM_ExpandBankersToDevNull(benchmark::State& state)
{
    QStringList drags = allReds().split(u',');
    const QString banker = drags.takeAt(6);
    const QString blues = allBlues();
    const int fd = ::open("/dev/null", O_WRONLY);
    quint64 bets = 0;
    for (auto _ : state) {
        const auto e = numbers::BetCost::expandBankers(banker, drags.join(u','), blues);
        if (!e)
            state.SkipWithError("refused");
        bets = e->bets.count();
        e->bets.writeUtf8(
            [&](const char* data, qsizetype size) { return ::write(fd, data, static_cast<size_t>(size)) == size; },
            256 * 1024, numbers::BetList::LineEnd::Lf);
    }
    ::close(fd);
    state.counters["bets"] = static_cast<double>(bets);
}
BENCHMARK(BM_ExpandBankersToDevNull)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ExpandInMemory(benchmark::State& state)
{
    // Into one buffer of the whole text's size, touched once beforehand: a first touch of 390 MB costs this
    // virtual machine about 1 s of page faults, which says nothing about the expansion.
    const QString reds = allReds();
    const QString blues = allBlues();
    const auto sizeOf = numbers::BetCost::expandAndPrice(reds, blues).bets.utf8Size();
    std::vector<char> text(static_cast<std::size_t>(sizeOf), '\0');
    for (auto _ : state) {
        const auto e = numbers::BetCost::expandAndPrice(reds, blues);
        char* out = text.data();
        e.bets.writeUtf8([&](const char* data, qsizetype size) {
            std::memcpy(out, data, static_cast<std::size_t>(size));
            out += size;
            return true;
        });
        benchmark::DoNotOptimize(text.data());
        if (out != text.data() + text.size())
            state.SkipWithError("size mismatch");
    }
    state.counters["MB"] = static_cast<double>(sizeOf) / 1e6;
}
BENCHMARK(BM_ExpandInMemory)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FilterRealHistory(benchmark::State& state)
{
    RealHistoryRoot root;
    const auto bets = numbers::BetCost::expandAndPrice(allReds(), allBlues()).bets;
    quint64 kept = 0;
    for (auto _ : state) {
        // Reading the draws is part of every click.
        const auto filter = numbers::NumberFilter::fromDraws(root.paths);
        kept = filter.filterBets(bets).count();
    }
    state.counters["kept"] = static_cast<double>(kept);
}
BENCHMARK(BM_FilterRealHistory)->Unit(benchmark::kMillisecond)->UseRealTime();

/// The whole way of the largest list: expand, filter, save as a plan (streamed), with the peak memory it
/// takes above what the process held before.
void BM_ExpandFilterSavePlan(benchmark::State& state)
{
    RealHistoryRoot root;
    const bool filtered = state.range(0) != 0;
    long peakAboveKb = 0;
    for (auto _ : state) {
        QTemporaryDir planRoot;
        const app::AppPaths planPaths = app::buildPaths(planRoot.path(), root.systemDir.path());
        resetPeak();
        const long before = statusKb("VmRSS");
        auto bets = numbers::BetCost::expandAndPrice(allReds(), allBlues()).bets;
        if (filtered)
            bets = numbers::NumberFilter::fromDraws(root.paths).filterBets(bets);
        plans::PlanStore store(planPaths, QDateTime(QDate(2026, 8, 21), QTime(9, 0)));
        plans::PlanRecord plan;
        plan.pname = QStringLiteral("针对2026097期预测方案");
        plan.ptime = QStringLiteral("2026-8-21-9:0:0");
        plan.pqhao = QStringLiteral("2026097");
        plan.pfs = 3;
        if (const auto saved = numbers::insertPlanWithBets(store, plan, bets); !saved)
            state.SkipWithError(saved.error().message.toStdString().c_str());
        peakAboveKb = std::max(peakAboveKb, statusKb("VmHWM") - before);
        state.counters["MB_written"] = static_cast<double>(bets.utf8Size()) / 1e6;
    }
    state.counters["peak_MB_above_start"] = static_cast<double>(peakAboveKb) / 1024.0;
}
BENCHMARK(BM_ExpandFilterSavePlan)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

/// Every condition at once (ranges as a player sets them), the way the 缩水 panel works them out: the
/// stored draws read, each condition's bets failing it and its pass rate in the history, the kept list.
std::vector<numbers::ShrinkCondition> everyCondition()
{
    const std::array<const char*, numbers::SHRINK_KIND_COUNT> texts = {
        "70-140",      "2-4",         "2-4", "1-3", "15-30", "0-1",   "4-10",
        "1-3,1-3,1-3", "1-3,1-3,1-3", "4-6", "0-2", "08",    "01,33", "01,05,09,13"};
    std::vector<numbers::ShrinkCondition> conditions;
    for (const auto& info : numbers::shrinkKinds())
        conditions.push_back(*numbers::ShrinkCondition::parse(
            info.kind, QString::fromLatin1(texts[static_cast<std::size_t>(info.kind)])));
    return conditions;
}

void BM_ShrinkEveryCondition(benchmark::State& state)
{
    RealHistoryRoot root;
    const auto bets = numbers::BetCost::expandAndPrice(allReds(), allBlues()).bets;
    const auto conditions = everyCondition();
    quint64 kept = 0;
    for (auto _ : state) {
        const auto history = numbers::loadDrawnBets(root.paths);
        const numbers::ShrinkFilter filter(conditions, history->back().reds);
        std::vector<numbers::ShrinkTally> tallies;
        kept = filter.filterBets(bets, &tallies).count();
        filter.tallyHistory(*history, tallies);
        benchmark::DoNotOptimize(tallies.data());
    }
    state.counters["kept"] = static_cast<double>(kept);
}
BENCHMARK(BM_ShrinkEveryCondition)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
