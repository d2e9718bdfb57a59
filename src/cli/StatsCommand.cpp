#include "cli/StatsCommand.h"

#include "cli/DrawDatabase.h"
#include "core/draws/DataPageText.h"
#include "core/draws/DrawStore.h"

namespace cli {

QString StatsCommand::summary() const
{
    return QStringLiteral("odd/even, small/big, prime/composite and sum of the newest draws");
}

void StatsCommand::declare(ArgParser& parser) const
{
    parser.option(QStringLiteral("--count"), QStringLiteral("N"), QStringLiteral("how many newest draws (default 10)"));
}

QString StatsCommand::description() const
{
    return QStringLiteral(
        "Prints the data page's text: the header line, a line of 80 \"-\", then one statistics line per draw,\n"
        "newest first (issue, numbers, odd:even, small:big, prime:composite and sum of the reds).");
}

int StatsCommand::run(const ArgParser& args, Context& context)
{
    QString error;
    const auto count = args.intValue(QStringLiteral("--count"), 10, 1, &error);
    if (!count)
        return usageError(context, error);
    const auto paths = context.readPaths();
    if (const auto problem = drawDatabaseProblem(paths))
        return context.refuse(*problem);
    draws::DrawStore store(paths);
    store.loadRecent(*count, true);
    QList<draws::DrawRecord> newest;
    for (int i = 1; i <= store.recentCount(); ++i)
        newest << store.recentAt(i);
    context.out.write(draws::dataPageText(newest));
    return EXIT_OK;
}

} // namespace cli
