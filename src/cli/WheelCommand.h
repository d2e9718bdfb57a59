#pragma once

#include "cli/Command.h"

namespace cli {

/// "wheel --guarantee M:T REDS BLUES": a proven wheel (旋转矩阵) on the chosen reds for each blue, its label,
/// and on stderr the full 复式 it replaces.
class WheelCommand : public SimpleCommand
{
public:
    QString name() const override { return QStringLiteral("wheel"); }
    QString summary() const override;

protected:
    void declare(ArgParser& parser) const override;
    QString description() const override;
    int run(const ArgParser& args, Context& context) override;
};

} // namespace cli
