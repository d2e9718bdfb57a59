#include "cli/FilterCommand.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include <QFile>

#include "cli/DrawDatabase.h"
#include "core/numbers/BetLine.h"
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
    const auto paths = context.readPaths();
    if (const auto problem = drawDatabaseProblem(paths))
        return context.refuse(*problem);
    std::optional<common::Error> storeError;
    const auto filter = numbers::NumberFilter::fromDraws(paths, &storeError);
    if (storeError)
        return context.refuse(QStringLiteral("开奖数据库无法读取"), *storeError);

    // Lines stream through one at a time, so a list of any length runs in bounded memory. They are judged
    // as the bets box would judge them: a line end is CR LF or LF, a line end at the very end adds no line,
    // and (as the filter always did) an empty line that is the last one left after the first pass is lost.
    // A line longer than any bet (numbers::MAX_BET_LINE_BYTES) is dropped without being held.
    QByteArray out;          // kept lines not yet written
    bool hasBets = false;    // a character other than a space seen (a line end counts)
    bool hasPending = false; // a line passed the first pass and waits to be judged by its sum
    std::string pending;     // that line
    quint64 kept = 0;
    auto flush = [&](bool force) {
        if (hasBets && (force || out.size() > (1 << 20))) {
            context.out.writeBytes(out);
            out.clear();
        }
    };
    auto judgePending = [&] {
        const std::string_view line(pending);
        if (filter.sumRange().contains(numbers::NumberFilter::sumOfLine(numbers::NumberFilter::redPart(line)))) {
            ++kept;
            out.append(pending.data(), static_cast<qsizetype>(pending.size()));
            out += '\n';
            flush(false);
        }
    };
    auto takeLine = [&](std::string_view line) {
        if (!hasBets)
            hasBets = std::any_of(line.begin(), line.end(), [](char c) { return c != ' '; });
        if (filter.isDrawn(line))
            return;
        if (hasPending)
            judgePending();
        pending.assign(line);
        hasPending = true;
    };

    numbers::LineReader reader;
    QByteArray chunk;
    for (;;) {
        chunk = file.read(1 << 20);
        if (chunk.isEmpty())
            break;
        const std::string_view piece(chunk.constData(), static_cast<std::size_t>(chunk.size()));
        hasBets = hasBets || piece.find('\n') != std::string_view::npos;
        reader.feed(piece, takeLine);
    }
    reader.finish(takeLine);
    hasBets = hasBets || reader.overlongLines() > 0;
    if (!hasBets)
        return context.refuse(QString::fromUtf16(numbers::MESSAGE_NO_BETS));
    if (hasPending && !pending.empty())
        judgePending();
    flush(true);
    context.out.line(numbers::NumberFilter::resultLabel(kept));
    return EXIT_OK;
}

} // namespace cli
