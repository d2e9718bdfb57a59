#pragma once

#include <QFile>
#include <vector>

#include "cli/Command.h"
#include "core/numbers/ShrinkFilter.h"

namespace cli {

/// "filter [CONDITIONS] [--history] [FILE|-]": thins a list of bet lines against the draw history, or cuts it
/// by conditions on its reds and blue (缩水).
class FilterCommand : public SimpleCommand
{
public:
    QString name() const override { return QStringLiteral("filter"); }
    QString summary() const override;

protected:
    void declare(ArgParser& parser) const override;
    QString description() const override;
    int run(const ArgParser& args, Context& context) override;

private:
    static int runHistoryFilter(QFile& file, Context& context);
    static int runConditions(QFile& file, std::vector<numbers::ShrinkCondition> conditions, bool withHistory,
                             Context& context);
};

} // namespace cli
