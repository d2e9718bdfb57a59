#include "cli/StatsCommand.h"

#include "cli/DrawDatabase.h"
#include "core/numbers/DataPageText.h"
#include "core/draws/DrawStore.h"
#include "core/numbers/NumberOmission.h"

namespace cli {

QString StatsCommand::summary() const
{
    return QStringLiteral("odd/even, small/big, prime/composite and sum of the newest draws; omission of every number");
}

void StatsCommand::declare(ArgParser& parser) const
{
    parser.option(QStringLiteral("--count"), QStringLiteral("N"),
                  QStringLiteral("how many newest draws (default 10; with --omission 100)"));
    parser.flag(QStringLiteral("--omission"), QStringLiteral("omission and frequency of every red and blue"));
}

QString StatsCommand::description() const
{
    return QStringLiteral(
        "Prints the data page's text: the header line, a line of 80 \"-\", then one statistics line per draw,\n"
        "newest first (issue, numbers, odd:even, small:big, prime:composite and sum of the reds).\n"
        "\n"
        "With --omission: a tab-separated table with a heading line and one line for each red 01..33 and\n"
        "blue 01..16: how many draws since it last came (0: in the newest draw), its longest run of draws\n"
        "without it over the whole history, and how often it came in the newest N draws.");
}

int StatsCommand::run(const ArgParser& args, Context& context)
{
    QString error;
    const bool omission = args.has(QStringLiteral("--omission"));
    const auto count = args.intValue(QStringLiteral("--count"), omission ? 100 : 10, 1, &error);
    if (!count)
        return usageError(context, error);
    const auto paths = context.readPaths();
    if (const auto problem = drawDatabaseProblem(paths))
        return context.refuse(*problem);
    draws::DrawStore store(paths);
    if (omission) {
        const auto all = store.allDraws();
        if (!all)
            return context.refuse(QStringLiteral("开奖数据库无法读取：") + store.databaseFile(), all.error());
        context.out.write(numbers::OmissionTable::compute(*all, *count).tabSeparated());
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
