#include "cli/FilterCommand.h"

#include <cstdio>

#include <QFile>

#include "cli/DrawDatabase.h"
#include "core/numbers/NumberFilter.h"

namespace cli {

QString FilterCommand::summary() const
{
    return QStringLiteral("drop bets already drawn and bets whose red sum is far from the newest draws");
}

void FilterCommand::declare(ArgParser& parser) const
{
    parser.operands(QStringLiteral("[FILE|-]"), 0, 1,
                    QStringLiteral("bet lines \"r r r r r r|b\" (as combine prints them); stdin when absent or -"));
}

QString FilterCommand::description() const
{
    return QStringLiteral(
        "Drops every bet whose six reds equal the reds of a stored draw, then keeps the bets whose red sum\n"
        "lies from the smallest red sum of the five newest draws minus 5 up to (not including) the largest\n"
        "plus 5. Prints the kept lines, then the label with their number and price.");
}

int FilterCommand::run(const ArgParser& args, Context& context)
{
    const QString source = args.operandValues().value(0, QStringLiteral("-"));
    QFile file;
    const bool opened = source == u"-" ? file.open(stdin, QIODevice::ReadOnly)
                                        : (file.setFileName(source), file.open(QIODevice::ReadOnly));
    if (!opened)
        return context.refuse(QStringLiteral("无法读取文件 %1：%2").arg(source, file.errorString()));
    // The bets box separates its lines with CR LF; lines read here may end with LF alone.
    QString text = QString::fromUtf8(file.readAll());
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\n', QStringLiteral("\r\n"));
    if (!numbers::NumberFilter::hasBets(text))
        return context.refuse(QString::fromUtf16(numbers::MESSAGE_NO_BETS));
    const auto paths = context.paths();
    if (const auto missing = missingDrawDatabase(paths))
        return context.refuse(*missing);
    quint64 kept = 0;
    const auto filter = numbers::NumberFilter::fromDraws(paths);
    context.out.write(filter.filterBets(text, &kept));
    context.out.line(numbers::NumberFilter::resultLabel(kept));
    return EXIT_OK;
}

} // namespace cli
