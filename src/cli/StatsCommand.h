#pragma once

#include "cli/Command.h"

namespace cli {

/// "stats [--count N]": the data page's text for the N newest draws.
class StatsCommand : public SimpleCommand
{
public:
    QString name() const override { return QStringLiteral("stats"); }
    QString summary() const override;

protected:
    void declare(ArgParser& parser) const override;
    QString description() const override;
    int run(const ArgParser& args, Context& context) override;
};

} // namespace cli
