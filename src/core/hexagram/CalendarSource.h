#pragma once

#include <QDateTime>
#include <functional>

#include "core/hexagram/calendar/ChineseCalendar.h"

namespace hexagram {

/// The calendar the engine asks for pillars and lunar dates (normally calendar::pillarsAt); tests pass
/// a fake. The moment is wall-clock China Standard Time.
using CalendarFn = std::function<calendar::CalendarAnswer(const calendar::CivilTime&)>;

/// The wall-clock fields of a date-time (its date() and time(), whatever its Qt::TimeSpec).
inline calendar::CivilTime civilTimeOf(const QDateTime& moment)
{
    const QDate d = moment.date();
    const QTime t = moment.time();
    return {d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second()};
}

} // namespace hexagram
