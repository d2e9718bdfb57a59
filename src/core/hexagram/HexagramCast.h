#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringView>

#include "core/hexagram/CalendarSource.h"

namespace hexagram {

/// One cast: the primary hexagram (upper, lower trigram numbers 1..8), its moving lines (positions 1..6
/// from the bottom, in the order produced) and the changed hexagram that follows from them.
struct HexagramCast
{
    int upperTrigram = 0;
    int lowerTrigram = 0;
    int changedUpperTrigram = 0;
    int changedLowerTrigram = 0;
    QList<int> movingLines;

    /// Line code of the primary hexagram: lower trigram code then upper, "1" yang / "2" yin.
    QString lineCode() const;
    /// Line code of the changed hexagram.
    QString changedLineCode() const;
};

/// Number casting, the same for an issue number and a reported number: upper = n mod 8, lower =
/// (n + dayOfMonth) mod 8 (0 counts as 8), moving line (n + dayOfMonth) mod 6 (0 counts as 6).
/// `dayOfMonth` is the day (1..31) of the casting moment. n is meant to be non-negative; a negative n
/// is wrapped into range rather than giving a trigram number below 1.
HexagramCast castFromIssueNumber(qint64 n, int dayOfMonth);
HexagramCast castFromReportedNumber(qint64 n, int dayOfMonth);

/// Date-time casting of moment `t`: with Y the year branch (子 = 1), M the month branch's solar-term
/// month (寅 = 1), L the lunar day and H the hour branch (子 = 1), upper = (Y + M + L) mod 8, lower =
/// S mod 8 and moving line S mod 6 with S = Y + M + L + H. Outside the calendar's range all four are 0.
HexagramCast castFromDateTime(const QDateTime& t, const CalendarFn& calendar);

/// Line-code casting, the same for the coin toss and manual entry: `lineCode` is six "1"/"2" characters
/// (bottom line first), `movingLines` positions 1..6 without repeats.
HexagramCast castFromCoinToss(QStringView lineCode, const QList<int>& movingLines);
HexagramCast castFromManualEntry(QStringView lineCode, const QList<int>& movingLines);

/// Whether a line code and its moving lines form a complete cast: six "1"/"2" characters and moving
/// positions 1..6, none repeated.
bool isCompleteCast(QStringView lineCode, const QList<int>& movingLines);

/// Sets the changed trigrams from the primary trigrams with every moving line flipped.
void deriveChangedTrigrams(HexagramCast& cast);

} // namespace hexagram
