#include "cli/FilterCommand.h"

#include <algorithm>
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
    const auto paths = context.readPaths();
    if (const auto problem = drawDatabaseProblem(paths))
        return context.refuse(*problem);
    const auto filter = numbers::NumberFilter::fromDraws(paths);

    // Lines stream through one at a time, so a list of any length runs in bounded memory. They are judged
    // as the bets box would judge them: a line end is CR LF or LF, a line end at the very end adds no line,
    // and (as the filter always did) an empty line that is the last one left after the first pass is lost.
    // The input is decoded a chunk at a time and its lines are looked at in place.
    QString out;               // kept lines not yet written
    bool hasBets = false;      // a character other than a space seen (a line end counts)
    bool hasPending = false;   // a line passed the first pass and waits to be judged by its sum
    QStringView pending;       // that line, inside `text` or `pendingCopy`
    QString pendingCopy;
    quint64 kept = 0;
    auto flush = [&](bool force) {
        if (hasBets && (force || out.size() > (1 << 20))) {
            context.out.writeBytes(out.toUtf8());
            out.clear();
        }
    };
    auto judgePending = [&] {
        if (filter.sumRange().contains(numbers::NumberFilter::sumOfLine(numbers::NumberFilter::redPart(pending)))) {
            ++kept;
            out += pending;
            out += u'\n';
            flush(false);
        }
    };
    auto takeLine = [&](QStringView line) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (!hasBets)
            hasBets = std::any_of(line.begin(), line.end(), [](QChar c) { return c != u' '; });
        if (filter.isDrawn(line))
            return;
        if (hasPending)
            judgePending();
        pending = line;
        hasPending = true;
    };

    QByteArray carry;
    QString text;
    for (;;) {
        QByteArray chunk = file.read(1 << 20);
        const bool atEnd = chunk.isEmpty();
        chunk.prepend(carry);
        carry.clear();
        qsizetype end = atEnd ? chunk.size() : chunk.lastIndexOf('\n') + 1;
        carry = chunk.mid(end);
        text = QString::fromUtf8(QByteArrayView(chunk).first(end));
        qsizetype start = 0;
        for (qsizetype nl = text.indexOf(u'\n'); nl >= 0; nl = text.indexOf(u'\n', start)) {
            hasBets = true;
            takeLine(QStringView(text).sliced(start, nl - start));
            start = nl + 1;
        }
        if (start < text.size())
            takeLine(QStringView(text).sliced(start));
        // The next chunk replaces `text`: keep a copy of a line still waiting.
        if (hasPending && pending.data() != pendingCopy.constData()) {
            pendingCopy = pending.toString();
            pending = pendingCopy;
        }
        if (atEnd)
            break;
    }
    if (!hasBets)
        return context.refuse(QString::fromUtf16(numbers::MESSAGE_NO_BETS));
    if (hasPending && !pending.isEmpty())
        judgePending();
    flush(true);
    context.out.line(numbers::NumberFilter::resultLabel(kept));
    return EXIT_OK;
}

} // namespace cli
