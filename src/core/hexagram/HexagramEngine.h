#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <array>

#include "core/common/Result.h"
#include "core/hexagram/CalendarSource.h"
#include "core/hexagram/HexagramCast.h"
#include "core/hexagram/NajiaTables.h"

namespace hexagram {

/// How a hexagram is cast.
enum class CastingMethod
{
    IssueNumber = 1,    ///< by the draw's issue number
    ReportedNumber = 2, ///< by a number that comes to mind
    DateTime = 3,       ///< by the draw's date (the default)
    CoinToss = 4,       ///< by six simulated tosses of three coins
    ManualEntry = 5,    ///< by six tosses of real coins entered by hand
};

/// What one prediction casts from. Only the fields of the chosen method are read.
struct CastInput
{
    CastingMethod method = CastingMethod::DateTime;
    QString issueText;      ///< method 1: the issue box's text as typed
    QString numberText;     ///< method 2: the number box's text as typed
    QDate forecastDate;     ///< method 3: the draw date, cast at 21:30:01
    QString lineCode;       ///< methods 4 and 5: six "1"/"2" characters, bottom line first
    QList<int> movingLines; ///< methods 4 and 5: moving positions 1..6 in the order produced
};

/// The four pillars of a moment: texts ("甲子", empty outside the calendar) and sexagenary numbers (0 outside).
struct Pillars
{
    QString year, month, day, hour;
    int yearNumber = 0, monthNumber = 0, dayNumber = 0, hourNumber = 0;
};

/// One row of a hexagram display. The changed display fills only `lineText`.
struct DisplayRow
{
    QString spirit;   ///< six spirit, 4 bytes
    QString hidden;   ///< hidden spirit: stem to relation of the palace's pure hexagram, 10 bytes
    QString lineText; ///< the 24-byte line text
    QString mark;     ///< moving mark, 10 bytes
};

/// A hexagram as the report shows it: "name(palace title)" plus the soul mark, and six rows, row 1 the top line.
struct HexagramDisplay
{
    QString header;
    std::array<DisplayRow, LINE_COUNT> rows;
};

/// Everything a prediction produced; `report` is the exact text of the report box, lines ending in CR LF.
struct CastResult
{
    HexagramCast cast;
    QString primaryName;
    QString changedName;
    PalacePlace primaryPlace;
    PalacePlace changedPlace;
    HexagramDisplay primaryDisplay;
    HexagramDisplay changedDisplay;
    QString methodName;
    QString castParameters;
    QString dayVoid;
    QString report;
};

/// Casts a hexagram and writes its report, for one casting moment. The pillars of the casting moment are
/// read from the calendar once, at construction; nothing reads the clock.
class HexagramEngine
{
public:
    /// `castMoment` is the casting date-time (wall clock, China Standard Time); `productUrl` is the product
    /// web site printed in the analysis header.
    HexagramEngine(QDateTime castMoment, CalendarFn calendar, QString productUrl);

    /// The same on the program's own calendar (calendar::pillarsAt).
    HexagramEngine(QDateTime castMoment, QString productUrl);

    /// Casts by `input` and writes the whole report. The user's input is meant to pass
    /// casting::checkCastInput first (it gives the status-line messages); the engine itself refuses only
    /// what it cannot cast: an unknown method ("bad-method") and, for methods 4 and 5, a line code that is
    /// not six "1"/"2" or moving lines outside 1..6 or repeated ("incomplete-cast"). Issue and number texts
    /// are read as numbers whatever they hold.
    common::Result<CastResult> castAndReport(const CastInput& input) const;

    const QDateTime& castMoment() const { return m_castMoment; }
    const Pillars& pillars() const { return m_pillars; }

    /// Name of a method as the report's greeting gives it ("期号起卦", ..., "自己装卦起卦").
    static QString methodName(CastingMethod method);

private:
    HexagramCast cast(const CastInput& input, QString& castParameters) const;
    void buildDisplays(CastResult& result) const;
    QString writeReport(const CastResult& result) const;
    QString writeAnalysis(const CastResult& result) const;

    QDateTime m_castMoment;
    CalendarFn m_calendar;
    QString m_productUrl;
    Pillars m_pillars;
};

} // namespace hexagram
