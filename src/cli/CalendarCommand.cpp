#include "cli/CalendarCommand.h"

#include "cli/Moment.h"
#include "core/hexagram/CalendarSource.h"
#include "core/hexagram/Sexagenary.h"
#include "core/hexagram/calendar/ChineseCalendar.h"

namespace cli {

QString CalendarCommand::summary() const
{
    return QStringLiteral("four pillars, lunar day and void branches of a moment");
}

void CalendarCommand::declare(ArgParser& parser) const
{
    parser.operands(QStringLiteral("\"YYYY-MM-DD HH:MM:SS\""), 1, 1,
                    QStringLiteral("the moment, wall clock in China Standard Time"));
}

QString CalendarCommand::description() const
{
    return QStringLiteral(
        "Prints six lines for the moment:\n"
        "  year: <pillar> <number>     the sexagenary year (changes at 立春), number 1..60 (甲子 = 1)\n"
        "  month: <pillar> <number>    changes at the sectional solar terms\n"
        "  day: <pillar> <number>      from 23:00 on the next day's\n"
        "  hour: <pillar> <number>\n"
        "  lunar-day: <n>              day of the lunar month, 1..30\n"
        "  void: <two branches>        the void branches of the day\n"
        "Outside the calendar's range (1901-02-19 to 2048-12-31) a pillar prints as \"-\" with number 0\n"
        "and the lunar day as 0.");
}

int CalendarCommand::run(const ArgParser& args, Context& context)
{
    const QString text = args.operandValues().first();
    const auto moment = parseMoment(text);
    if (!moment)
        return context.refuse(badMomentMessage(text));
    const auto answer = calendar::pillarsAt(hexagram::civilTimeOf(*moment));
    const auto pillar = [](const char* label, int number) -> QString {
        const QString name = hexagram::sexagenaryText(number);
        return QString::fromLatin1(label) + u' ' + (name.isEmpty() ? QStringLiteral("-") : name) + u' ' +
               QString::number(name.isEmpty() ? 0 : number);
    };
    context.out.line(pillar("year:", answer.yearNumber));
    context.out.line(pillar("month:", answer.monthNumber));
    context.out.line(pillar("day:", answer.dayNumber));
    context.out.line(pillar("hour:", answer.hourNumber));
    context.out.line(QStringLiteral("lunar-day: ") + QString::number(answer.lunarDay));
    context.out.line(QStringLiteral("void: ") + hexagram::voidBranchesOfDay(answer.dayNumber));
    return EXIT_OK;
}

} // namespace cli
