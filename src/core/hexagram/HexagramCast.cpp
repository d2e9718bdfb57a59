#include "core/hexagram/HexagramCast.h"

#include "core/hexagram/NajiaTables.h"
#include "core/hexagram/Sexagenary.h"

namespace hexagram {

namespace {

/// value mod `modulus` in 1..modulus (a remainder of 0 counts as `modulus`).
int wrapped(qint64 value, int modulus)
{
    const int r = static_cast<int>(((value % modulus) + modulus) % modulus);
    return r == 0 ? modulus : r;
}

/// `code` with every moving position flipped.
QString flipMoving(QStringView code, const QList<int>& movingLines)
{
    QString copy = code.toString();
    for (int p : movingLines) {
        if (p >= 1 && p <= copy.size())
            copy[p - 1] = code[p - 1] == u'1' ? u'2' : u'1';
    }
    return copy;
}

HexagramCast castFromNumber(qint64 n, int dayOfMonth)
{
    HexagramCast cast;
    cast.upperTrigram = wrapped(n, 8);
    cast.lowerTrigram = wrapped(n + dayOfMonth, 8);
    cast.movingLines.append(wrapped(n + dayOfMonth, 6));
    deriveChangedTrigrams(cast);
    return cast;
}

HexagramCast castFromLineCode(QStringView lineCode, const QList<int>& movingLines)
{
    const NajiaTables& tables = NajiaTables::instance();
    const QString changed = flipMoving(lineCode, movingLines);
    HexagramCast cast;
    cast.movingLines = movingLines;
    cast.lowerTrigram = tables.trigramOfCode(lineCode.left(3));
    cast.upperTrigram = tables.trigramOfCode(lineCode.mid(3, 3));
    cast.changedLowerTrigram = tables.trigramOfCode(QStringView(changed).left(3));
    cast.changedUpperTrigram = tables.trigramOfCode(QStringView(changed).mid(3, 3));
    return cast;
}

/// The branch (second character) of a pillar number as text; empty for 0.
QString branchOfPillar(int number)
{
    return sexagenaryText(number).mid(1, 1);
}

} // namespace

QString HexagramCast::lineCode() const
{
    const NajiaTables& tables = NajiaTables::instance();
    return tables.trigramCode(lowerTrigram) + tables.trigramCode(upperTrigram);
}

QString HexagramCast::changedLineCode() const
{
    const NajiaTables& tables = NajiaTables::instance();
    return tables.trigramCode(changedLowerTrigram) + tables.trigramCode(changedUpperTrigram);
}

HexagramCast castFromIssueNumber(qint64 n, int dayOfMonth)
{
    return castFromNumber(n, dayOfMonth);
}

HexagramCast castFromReportedNumber(qint64 n, int dayOfMonth)
{
    return castFromNumber(n, dayOfMonth);
}

HexagramCast castFromDateTime(const QDateTime& t, const CalendarFn& calendar)
{
    const calendar::CalendarAnswer answer = calendar(civilTimeOf(t));
    const int y = branchNumber(branchOfPillar(answer.yearNumber));
    const int m = monthNumberOfBranch(branchOfPillar(answer.monthNumber));
    const int l = answer.inRange ? answer.lunarDay : 0;
    const int h = branchNumber(branchOfPillar(answer.hourNumber));
    HexagramCast cast;
    cast.upperTrigram = wrapped(y + m + l, 8);
    const int s = y + m + l + h;
    cast.lowerTrigram = wrapped(s, 8);
    cast.movingLines.append(wrapped(s, 6));
    deriveChangedTrigrams(cast);
    return cast;
}

HexagramCast castFromCoinToss(QStringView lineCode, const QList<int>& movingLines)
{
    return castFromLineCode(lineCode, movingLines);
}

HexagramCast castFromManualEntry(QStringView lineCode, const QList<int>& movingLines)
{
    return castFromLineCode(lineCode, movingLines);
}

bool isCompleteCast(QStringView lineCode, const QList<int>& movingLines)
{
    if (lineCode.size() != LINE_COUNT)
        return false;
    for (QChar c : lineCode) {
        if (c != u'1' && c != u'2')
            return false;
    }
    for (qsizetype i = 0; i < movingLines.size(); ++i) {
        const int p = movingLines[i];
        if (p < 1 || p > LINE_COUNT || movingLines.indexOf(p) != i)
            return false;
    }
    return true;
}

void deriveChangedTrigrams(HexagramCast& cast)
{
    const NajiaTables& tables = NajiaTables::instance();
    const QString changed = flipMoving(cast.lineCode(), cast.movingLines);
    cast.changedLowerTrigram = tables.trigramOfCode(QStringView(changed).left(3));
    cast.changedUpperTrigram = tables.trigramOfCode(QStringView(changed).mid(3, 3));
}

} // namespace hexagram
