#pragma once

#include "cli/Command.h"

namespace cli {

/// "calendar MOMENT": the four pillars, the lunar day and the day's void branches of a moment.
class CalendarCommand : public SimpleCommand
{
public:
    QString name() const override { return QStringLiteral("calendar"); }
    QString summary() const override;

protected:
    void declare(ArgParser& parser) const override;
    QString description() const override;
    int run(const ArgParser& args, Context& context) override;
};

} // namespace cli
