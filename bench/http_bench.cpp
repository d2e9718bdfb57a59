// A results page whose header never ends, fetched with the program's own limits (30 s for the whole
// request): how long until the request is given up (target: the deadline, not later) and how much memory
// the process holds meanwhile (target: bounded; Qt keeps the header's bytes until its end). Each case runs
// once and takes the whole deadline.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QNetworkAccessManager>

#include "core/common/HttpFetch.h"
#include "support/HeaderFlood.h"

namespace {

double peakResidentMb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_HeaderFloodEndsAtTheDeadline(benchmark::State& state)
{
    const auto kind = static_cast<testsupport::HeaderFlood::Kind>(state.range(0));
    // Unpaced: the flood sends as fast as the program reads.
    testsupport::HeaderFlood flood(kind, 0);
    if (flood.port() == 0) {
        state.SkipWithError("no loopback socket");
        return;
    }
    QNetworkAccessManager manager;
    const common::HttpLimits limits; // the program's: 30 s idle, 30 s for the whole request
    const double rssBefore = peakResidentMb();
    qint64 elapsedMs = 0;
    common::HttpOutcome outcome = common::HttpOutcome::Answered;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        outcome =
            common::httpGet(manager, QUrl(flood.url() + QStringLiteral("/shtml/ssq/26097.shtml")), {}, limits).outcome;
        elapsedMs = clock.elapsed();
    }
    if (outcome != common::HttpOutcome::Deadline)
        state.SkipWithError(("the request did not end at its deadline: outcome " +
                             std::to_string(static_cast<int>(outcome)) + " after " + std::to_string(elapsedMs) + " ms")
                                .c_str());
    state.counters["elapsed_ms"] = static_cast<double>(elapsedMs);
    state.counters["past_deadline_ms"] = static_cast<double>(elapsedMs - limits.deadlineMs);
    state.counters["peak_rss_mb"] = peakResidentMb();
    state.counters["rss_growth_mb"] = peakResidentMb() - rssBefore;
    state.counters["header_mb_sent"] = static_cast<double>(flood.bytesSent()) / (1024.0 * 1024.0);
}

} // namespace

BENCHMARK(BM_HeaderFloodEndsAtTheDeadline)
    ->Arg(static_cast<int>(testsupport::HeaderFlood::Kind::ManyLines))
    ->Arg(static_cast<int>(testsupport::HeaderFlood::Kind::OneLine))
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv); // the request runs an event loop
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
