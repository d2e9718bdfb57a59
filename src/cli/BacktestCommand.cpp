#include "cli/BacktestCommand.h"

#include <QFile>

#include "cli/DrawDatabase.h"
#include "core/prize/Backtest.h"

namespace cli {

QString BacktestCommand::summary() const
{
    return QStringLiteral("backtest bet lines over the newest N draws or a range of issues");
}

void BacktestCommand::declare(ArgParser& parser) const
{
    parser.option(QStringLiteral("--last"), QStringLiteral("N"), QStringLiteral("the newest N stored draws"));
    parser.option(QStringLiteral("--from"), QStringLiteral("ISSUE"),
                  QStringLiteral("first issue of the range (YYYYNNN)"));
    parser.option(QStringLiteral("--to"), QStringLiteral("ISSUE"), QStringLiteral("last issue of the range (YYYYNNN)"));
    parser.operands(
        QStringLiteral("[FILE|-]"), 0, 1,
        QStringLiteral("bet lines \"r r r r r r|b\" (a plan, or as combine prints them); stdin when absent or -"));
}

QString BacktestCommand::description() const
{
    return QStringLiteral(
        "Checks every bet line against every stored draw of the range (--last N, or --from and/or --to, both\n"
        "issues included) and prints: the range, a tab-separated table with the wins of each tier, the exact\n"
        "odds of a single bet, the wins one would expect by chance and the prize, then the money spent at 2\n"
        "yuan a bet and draw, the fixed prizes of tiers 3 to 6 and the return in percent. Tiers 1 and 2 are\n"
        "counted only: their amounts float. Each bet wins its highest tier. Lines that are not bets (headings,\n"
        "notes) are passed over; bet lines that are not six distinct reds 01..33 and a blue 01..16 are counted\n"
        "and left out.");
}

int BacktestCommand::run(const ArgParser& args, Context& context)
{
    const bool byCount = args.has(QStringLiteral("--last"));
    const bool byIssue = args.has(QStringLiteral("--from")) || args.has(QStringLiteral("--to"));
    if (byCount == byIssue)
        return usageError(context, QStringLiteral("give either --last N or --from/--to ISSUE"));
    QString error;
    const auto last = args.intValue(QStringLiteral("--last"), 0, 1, &error);
    if (!last)
        return usageError(context, error);
    const QString from = args.value(QStringLiteral("--from"));
    const QString to = args.value(QStringLiteral("--to"));
    for (const QString& issue : {from, to}) {
        if (!issue.isEmpty() &&
            (issue.size() != 7 || !std::all_of(issue.begin(), issue.end(), [](QChar c) { return c.isDigit(); })))
            return usageError(context, QStringLiteral("an issue has seven digits YYYYNNN, not \"%1\"").arg(issue));
    }

    const QString source = args.operandValues().value(0, QStringLiteral("-"));
    QFile file;
    const bool opened = source == u"-" ? file.open(stdin, QIODevice::ReadOnly)
                                       : (file.setFileName(source), file.open(QIODevice::ReadOnly));
    if (!opened)
        return context.refuse(QStringLiteral("无法读取文件 %1：%2").arg(source, file.errorString()));
    const auto all = loadAllDraws(context);
    if (!all)
        return EXIT_REFUSED;

    // The bets are read a chunk at a time; only their masks are kept (9 bytes a bet).
    prize::BacktestBets bets;
    QByteArray carry;
    for (;;) {
        QByteArray chunk = file.read(1 << 20);
        const bool atEnd = chunk.isEmpty();
        chunk.prepend(carry);
        const qsizetype end = atEnd ? chunk.size() : chunk.lastIndexOf('\n') + 1;
        carry = chunk.mid(end);
        bets.addText(std::string_view(chunk.constData(), static_cast<std::size_t>(end)));
        if (atEnd)
            break;
    }
    if (bets.count() == 0)
        return context.refuse(QStringLiteral(
            "没有可回测的投注号码:每行应为六个不同的红球(01-33)和一个蓝球(01-16),如 01 05 12 20 23 31|07"));

    const auto range = byCount ? prize::newestDraws(*all, *last) : prize::drawsBetween(*all, from, to);
    const auto summary = prize::runBacktest(bets, range);
    context.out.write(summary.text());
    if (bets.unusableLines > 0)
        context.err.line(QStringLiteral("%1行不是有效的单式投注,未计入回测。").arg(bets.unusableLines));
    return EXIT_OK;
}

} // namespace cli
