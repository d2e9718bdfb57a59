#pragma once

#include <QList>
#include <memory>

#include "core/hexagram/CalendarSource.h"

namespace testsupport {

/// A calendar that knows only the moments it was given; any other moment is outside its range.
/// It records every moment it is asked about.
class FakeCalendar
{
public:
    struct Entry
    {
        calendar::CivilTime moment;
        calendar::CalendarAnswer answer;
    };

    void add(calendar::CivilTime moment, int year, int month, int day, int hour, int lunarDay = 1)
    {
        calendar::CalendarAnswer answer;
        answer.inRange = true;
        answer.yearNumber = year;
        answer.monthNumber = month;
        answer.dayNumber = day;
        answer.hourNumber = hour;
        answer.lunarDay = lunarDay;
        m_state->entries.append({moment, answer});
    }

    const QList<calendar::CivilTime>& queries() const { return m_state->queries; }

    hexagram::CalendarFn function() const
    {
        return [state = m_state](const calendar::CivilTime& t) {
            state->queries.append(t);
            for (const Entry& e : state->entries) {
                const calendar::CivilTime& m = e.moment;
                if (m.year == t.year && m.month == t.month && m.day == t.day && m.hour == t.hour &&
                    m.minute == t.minute && m.second == t.second)
                    return e.answer;
            }
            return calendar::CalendarAnswer{};
        };
    }

private:
    struct State
    {
        QList<Entry> entries;
        QList<calendar::CivilTime> queries;
    };
    std::shared_ptr<State> m_state = std::make_shared<State>();
};

} // namespace testsupport
