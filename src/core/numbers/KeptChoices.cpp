#include "core/numbers/KeptChoices.h"

#include "core/numbers/BetLine.h"

namespace numbers {

namespace {

/// The number a piece reads as: plain digits are read here (the common case, and the hot path of the filter),
/// anything else as QStringView::toInt reads it.
int pieceValue(QStringView part, bool& ok)
{
    if (part.size() >= 1 && part.size() <= 9) {
        int v = 0;
        bool digits = true;
        for (const QChar c : part) {
            const char16_t u = c.unicode();
            if (u < u'0' || u > u'9') {
                digits = false;
                break;
            }
            v = v * 10 + (u - u'0');
        }
        if (digits) {
            ok = true;
            return v;
        }
    }
    return part.toInt(&ok);
}

} // namespace

PieceFacts pieceFactsOf(QStringView text)
{
    PieceFacts f;
    qsizetype start = 0;
    for (;;) {
        qsizetype end = text.indexOf(u' ', start);
        const QStringView part = text.sliced(start, (end < 0 ? text.size() : end) - start);
        bool ok = false;
        const int v = pieceValue(part, ok);
        if (ok)
            f.sum += v;
        if (end < 0)
            break;
        start = end + 1;
    }
    // The red set is read as every bet line is read.
    const RedPiece reds = readRedPiece(text);
    f.mask = reds.mask;
    f.numbers = reds.count;
    f.valid = reds.valid;
    return f;
}

} // namespace numbers
