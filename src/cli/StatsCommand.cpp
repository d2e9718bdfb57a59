#include "cli/StatsCommand.h"

#include "cli/DrawDatabase.h"
#include "core/numbers/DataPageText.h"
#include "core/draws/DrawStore.h"
#include "core/numbers/NumberOmission.h"
#include "core/numbers/TrendTable.h"

namespace cli {

QString StatsCommand::summary() const
{
    return QStringLiteral("odd/even, small/big, prime/composite and sum of the newest draws; omission of every number");
}

void StatsCommand::declare(ArgParser& parser) const
{
    parser.option(QStringLiteral("--count"), QStringLiteral("N"),
                  QStringLiteral("how many newest draws (default 10; with --omission 100; with --trend 30, 0 all)"));
    parser.flag(QStringLiteral("--omission"), QStringLiteral("omission and frequency of every red and blue"));
    parser.flag(QStringLiteral("--trend"), QStringLiteral("the trend table (基本走势图) of the newest draws"));
}

QString StatsCommand::description() const
{
    return QStringLiteral(
        "Prints the data page's text: the header line, a line of 80 \"-\", then one statistics line per draw,\n"
        "newest first (issue, numbers, odd:even, small:big, prime:composite and sum of the reds).\n"
        "\n"
        "With --omission: a tab-separated table with a heading line and one line for each red 01..33 and\n"
        "blue 01..16: how many draws since it last came (0: in the newest draw), its longest run of draws\n"
        "without it over the whole history, and how often it came in the newest N draws.\n"
        "\n"
        "With --trend: the trend table of the newest N draws (default 30, 0 for all), tab-separated. A header\n"
        "(issue, r01..r33, b01..b16, sum, span, odd, ac), then one line per draw, oldest first: 0 for a ball\n"
        "drawn in that issue, else the draws since it was last drawn over the whole history; then the reds'\n"
        "sum, span, odd count and AC value. Four summary lines follow, one value per ball and the last four\n"
        "fields empty: 出现次数 (hits), 平均遗漏 ((N - hits) div (hits + 1)), 最大遗漏 (the largest cell) and\n"
        "最大连出 (the longest run of draws in a row with the ball).");
}

int StatsCommand::run(const ArgParser& args, Context& context)
{
    QString error;
    const bool omission = args.has(QStringLiteral("--omission"));
    const bool trend = args.has(QStringLiteral("--trend"));
    if (omission && trend)
        return usageError(context, QStringLiteral("--omission and --trend exclude each other"));
    const auto count = args.intValue(QStringLiteral("--count"),
                                     omission ? 100
                                     : trend  ? 30
                                              : 10,
                                     trend ? 0 : 1, &error);
    if (!count)
        return usageError(context, error);
    const auto paths = context.readPaths();
    if (const auto problem = drawDatabaseProblem(paths))
        return context.refuse(*problem);
    draws::DrawStore store(paths);
    if (omission || trend) {
        const auto all = store.allDraws();
        if (!all)
            return context.refuse(QStringLiteral("开奖数据库无法读取：") + store.databaseFile(), all.error());
        context.out.write(trend ? numbers::TrendTable::compute(*all, *count).tabSeparated()
                                : numbers::OmissionTable::compute(*all, *count).tabSeparated());
        return EXIT_OK;
    }
    if (const auto loaded = store.loadRecent(*count, true); !loaded)
        return context.refuse(QStringLiteral("开奖数据库无法读取或没有记录：") + store.databaseFile(), loaded.error());
    QList<draws::DrawRecord> newest;
    for (int i = 1; i <= store.recentCount(); ++i)
        newest << store.recentAt(i);
    context.out.write(numbers::dataPageText(newest));
    return EXIT_OK;
}

} // namespace cli
