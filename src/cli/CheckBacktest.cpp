#include "cli/CheckBacktest.h"

#include <QFile>
#include <algorithm>

#include "cli/CheckCommand.h"
#include "cli/DrawDatabase.h"
#include "core/common/FileCheck.h"
#include "core/prize/Backtest.h"

namespace cli {

void CheckBacktest::declare(ArgParser& parser)
{
    parser.option(QStringLiteral("--last"), QStringLiteral("N"),
                  QStringLiteral("backtest over the newest N stored draws"));
    parser.option(QStringLiteral("--from"), QStringLiteral("ISSUE"),
                  QStringLiteral("backtest from this issue (YYYYNNN, included)"));
    parser.option(QStringLiteral("--to"), QStringLiteral("ISSUE"),
                  QStringLiteral("backtest up to this issue (included)"));
}

bool CheckBacktest::asked(const ArgParser& args)
{
    return args.has(QStringLiteral("--last")) || args.has(QStringLiteral("--from")) || args.has(QStringLiteral("--to"));
}

QString CheckBacktest::description()
{
    return QStringLiteral(
        "With --last N, or --from and/or --to, every bet line is checked against every stored draw of that\n"
        "range instead (a backtest), and the output is: the range, a tab-separated table with the wins of\n"
        "each tier, the exact odds of a single bet, the wins one would expect by chance and the prize, then\n"
        "the money spent at 2 yuan a bet and draw, the fixed prizes of tiers 3 to 6 and the return in\n"
        "percent. Tiers 1 and 2 are counted only: their amounts float. Bet lines whose blue is not 01..16 are\n"
        "counted on stderr and left out.");
}

int CheckBacktest::run(const ArgParser& args, Context& context, QString* usageProblem)
{
    const bool byCount = args.has(QStringLiteral("--last"));
    if (byCount && (args.has(QStringLiteral("--from")) || args.has(QStringLiteral("--to")))) {
        *usageProblem = QStringLiteral("give either --last N or --from/--to ISSUE");
        return EXIT_USAGE;
    }
    const auto last = args.intValue(QStringLiteral("--last"), 0, 1, usageProblem);
    if (!last)
        return EXIT_USAGE;
    const QString from = args.value(QStringLiteral("--from"));
    const QString to = args.value(QStringLiteral("--to"));
    for (const QString& issue : {from, to}) {
        if (!issue.isEmpty() && (issue.size() != 7 || !common::isAsciiDigits(issue))) {
            *usageProblem =
                QStringLiteral("an issue has seven digits 0-9, YYYYNNN, not \"%1\"").arg(common::clipped(issue));
            return EXIT_USAGE;
        }
    }

    QFile file;
    if (!openInput(args.operandValues().value(0, QStringLiteral("-")), file, context))
        return EXIT_REFUSED;
    const auto all = loadAllDraws(context);
    if (!all)
        return EXIT_REFUSED;

    // The bets are read a chunk at a time and kept compactly (8 bytes a bet, at most 71 MB in all).
    prize::BacktestBets bets;
    for (QByteArray chunk = file.read(1 << 20); !chunk.isEmpty(); chunk = file.read(1 << 20))
        bets.feed(std::string_view(chunk.constData(), static_cast<std::size_t>(chunk.size())));
    bets.finish();
    if (bets.count() == 0)
        return context.refuse(QStringLiteral(
            "没有可回测的投注号码:每行应为六个不同的红球(01-33)和一个蓝球(01-16),如 01 05 12 20 23 31|07"));

    const auto range = byCount ? prize::newestDraws(*all, *last) : prize::drawsBetween(*all, from, to);
    context.out.write(prize::runBacktest(bets, range).text());
    if (bets.unusableLines > 0)
        context.err.line(QStringLiteral("%1行的蓝球不是01至16,未计入回测。").arg(bets.unusableLines));
    return EXIT_OK;
}

} // namespace cli
