#pragma once

#include "cli/Command.h"

namespace cli {

/// "report --cast-moment MOMENT <method>": casts a hexagram as the predict command does and prints the report.
class ReportCommand : public SimpleCommand
{
public:
    QString name() const override { return QStringLiteral("report"); }
    QString summary() const override;

protected:
    void declare(ArgParser& parser) const override;
    QString description() const override;
    int run(const ArgParser& args, Context& context) override;
};

} // namespace cli
