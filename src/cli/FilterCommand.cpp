#include "cli/FilterCommand.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>

#include <QFile>

#include "cli/DrawDatabase.h"
#include "core/numbers/BetLine.h"
#include "core/numbers/NumberFilter.h"
#include "core/numbers/ShrinkFilter.h"

namespace cli {

namespace {

/// The input: the file named, or stdin for none or "-".
bool openSource(QFile& file, const QString& source)
{
    return source == u"-" ? file.open(stdin, QIODevice::ReadOnly)
                          : (file.setFileName(source), file.open(QIODevice::ReadOnly));
}

/// Feeds every line of `file` to `takeLine`. `hasBets` turns true, before the line is handed on, once a
/// character other than a space is seen (a line end counts); it stays false for an input of spaces only.
template <typename TakeLine> void readLines(QFile& file, bool& hasBets, TakeLine&& takeLine)
{
    hasBets = false;
    auto take = [&](std::string_view line) {
        if (!hasBets)
            hasBets = std::any_of(line.begin(), line.end(), [](char c) { return c != ' '; });
        takeLine(line);
    };
    numbers::LineReader reader;
    QByteArray chunk;
    for (;;) {
        chunk = file.read(1 << 20);
        if (chunk.isEmpty())
            break;
        const std::string_view piece(chunk.constData(), static_cast<std::size_t>(chunk.size()));
        hasBets = hasBets || piece.find('\n') != std::string_view::npos;
        reader.feed(piece, take);
    }
    reader.finish(take);
    hasBets = hasBets || reader.overlongLines() > 0;
}

const QString HISTORY = QStringLiteral("--history");

QString optionName(const numbers::ShrinkKindInfo& info)
{
    return QString::fromLatin1(info.option);
}

} // namespace

QString FilterCommand::summary() const
{
    return QStringLiteral("drop bets already drawn and bets whose red sum is far from the newest draws, or cut a "
                          "list by conditions (sum, odd, span, AC, zones, repeats, ...)");
}

void FilterCommand::declare(ArgParser& parser) const
{
    for (const auto& info : numbers::shrinkKinds()) {
        const QString name = optionName(info);
        const QString range = QStringLiteral("%1..%2").arg(info.minValue).arg(info.maxValue);
        switch (info.kind) {
        case numbers::ShrinkKind::Zones:
            parser.option(name, QStringLiteral("A-B,C-D,E-F"),
                          QStringLiteral("reds in 01-11, 12-22, 23-33 (each 0..6)"));
            break;
        case numbers::ShrinkKind::Mod3:
            parser.option(name, QStringLiteral("A-B,C-D,E-F"),
                          QStringLiteral("reds with remainder 0, 1, 2 divided by 3 (each 0..6)"));
            break;
        case numbers::ShrinkKind::Include:
            parser.option(name, QStringLiteral("LIST"), QStringLiteral("keep bets holding all these reds (up to 6)"));
            break;
        case numbers::ShrinkKind::Exclude:
            parser.option(name, QStringLiteral("LIST"), QStringLiteral("keep bets holding none of these reds"));
            break;
        case numbers::ShrinkKind::Blue:
            parser.option(name, QStringLiteral("LIST"), QStringLiteral("keep bets whose blue is one of these"));
            break;
        default: {
            static const std::map<numbers::ShrinkKind, const char*> what = {
                {numbers::ShrinkKind::Sum, "the sum of the six reds"},
                {numbers::ShrinkKind::Odd, "odd reds"},
                {numbers::ShrinkKind::Small, "reds 01-16"},
                {numbers::ShrinkKind::Prime, "reds 01 02 03 05 07 11 13 17 19 23 29 31"},
                {numbers::ShrinkKind::Span, "the largest red minus the smallest"},
                {numbers::ShrinkKind::Consecutive, "pairs of reds that differ by 1"},
                {numbers::ShrinkKind::Ac, "distinct differences of the 15 pairs of reds, minus 5"},
                {numbers::ShrinkKind::Tails, "distinct last digits of the reds"},
                {numbers::ShrinkKind::Repeat, "reds shared with the newest stored draw"},
            };
            parser.option(name, QStringLiteral("A-B"),
                          QString::fromLatin1(what.at(info.kind)) + QStringLiteral(" (") + range + u')');
        }
        }
    }
    parser.flag(HISTORY, QStringLiteral("with conditions: also apply the filter against the draw history"));
    parser.operands(QStringLiteral("[FILE|-]"), 0, 1,
                    QStringLiteral("bet lines \"r r r r r r|b\" (as combine prints them); stdin when absent or -"));
}

QString FilterCommand::description() const
{
    return QStringLiteral(
        "Drops every bet whose six reds equal the reds of a stored draw, then keeps the bets whose red sum\n"
        "lies from the smallest red sum of the five newest draws minus 5 up to (not including) the largest\n"
        "plus 5. Prints the kept lines, then the label with their number and price.\n"
        "\n"
        "With any condition option, only the conditions are applied (all of them; with --history, the filter\n"
        "above as well). A range is A-B or a single value A, inclusive; a LIST is numbers set apart by commas.\n"
        "A line that is not a bet line is dropped. stderr then gets one line per condition: its name and range,\n"
        "the bets that fail it, and how many stored draws satisfy it (--repeat: shared with the draw before).");
}

int FilterCommand::run(const ArgParser& args, Context& context)
{
    std::vector<numbers::ShrinkCondition> conditions;
    for (const auto& info : numbers::shrinkKinds()) {
        if (!args.has(optionName(info)))
            continue;
        auto c = numbers::ShrinkCondition::parse(info.kind, args.value(optionName(info)));
        if (!c)
            return usageError(context, c.error().message);
        conditions.push_back(*c);
    }
    const QString source = args.operandValues().value(0, QStringLiteral("-"));
    QFile file;
    if (!openSource(file, source))
        return context.refuse(QStringLiteral("无法读取文件 %1：%2").arg(source, file.errorString()));
    if (conditions.empty())
        return runHistoryFilter(file, context);
    return runConditions(file, std::move(conditions), args.has(HISTORY), context);
}

int FilterCommand::runHistoryFilter(QFile& file, Context& context)
{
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
        if (filter.isDrawn(line))
            return;
        if (hasPending)
            judgePending();
        pending.assign(line);
        hasPending = true;
    };
    readLines(file, hasBets, takeLine);
    if (!hasBets)
        return context.refuse(QString::fromUtf16(numbers::MESSAGE_NO_BETS));
    if (hasPending && !pending.empty())
        judgePending();
    flush(true);
    context.out.line(numbers::NumberFilter::resultLabel(kept));
    return EXIT_OK;
}

int FilterCommand::runConditions(QFile& file, std::vector<numbers::ShrinkCondition> conditions, bool withHistory,
                                 Context& context)
{
    const auto paths = context.readPaths();
    if (const auto problem = drawDatabaseProblem(paths))
        return context.refuse(*problem);
    const auto history = numbers::loadDrawnBets(paths);
    if (!history)
        return context.refuse(QStringLiteral("开奖数据库无法读取"), history.error());
    std::optional<numbers::NumberFilter> historyFilter;
    if (withHistory) {
        std::optional<common::Error> storeError;
        historyFilter = numbers::NumberFilter::fromDraws(paths, &storeError);
        if (storeError)
            return context.refuse(QStringLiteral("开奖数据库无法读取"), *storeError);
    }
    const numbers::ShrinkFilter shrink(std::move(conditions), history->empty() ? 0 : history->back().reds);
    std::vector<numbers::ShrinkTally> tallies(shrink.conditions().size());
    // Lines by their failures (a bit per condition, at most 14): one count per line, spread over the
    // conditions at the end.
    std::vector<quint64> byFailures(std::size_t{1} << shrink.conditions().size());
    QByteArray out;
    quint64 kept = 0;
    bool hasBets = false;
    readLines(file, hasBets, [&](std::string_view line) {
        const auto failures = shrink.lineFailures(line);
        if (!failures)
            return;
        ++byFailures[*failures];
        if (*failures != 0 || (historyFilter && !historyFilter->accepts(line)))
            return;
        ++kept;
        out.append(line.data(), static_cast<qsizetype>(line.size()));
        out += '\n';
        if (out.size() > (1 << 20)) {
            context.out.writeBytes(out);
            out.clear();
        }
    });
    if (!hasBets)
        return context.refuse(QString::fromUtf16(numbers::MESSAGE_NO_BETS));
    context.out.writeBytes(out);
    context.out.line(numbers::NumberFilter::resultLabel(kept));
    shrink.tallyHistory(*history, tallies);
    for (std::size_t f = 1; f < byFailures.size(); ++f)
        for (std::size_t i = 0; i < tallies.size(); ++i)
            tallies[i].failing += (f >> i & 1u) ? byFailures[f] : 0;
    for (std::size_t i = 0; i < tallies.size(); ++i) {
        context.err.line(numbers::shrinkTallyLine(shrink.conditions()[i], tallies[i]));
    }
    return EXIT_OK;
}

} // namespace cli
