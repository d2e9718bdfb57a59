#pragma once

#include <QStringList>

#include "cli/Command.h"

namespace cli {

/// yaolan-cli: reads the global options (anywhere on the command line), then runs the named subcommand.
class CliApp : public CommandGroup
{
public:
    CliApp();

    /// Runs with the full argument list (program name first) and gives the exit code.
    int run(const QStringList& arguments, Output& out, Output& err);

protected:
    QString epilogue() const override;
};

} // namespace cli
