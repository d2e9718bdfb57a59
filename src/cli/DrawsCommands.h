#pragma once

#include <memory>

#include "cli/Command.h"

namespace cli {

/// "draws import FILE" / "draws import --builtin": replaces the draw database with a package (.zip), an
/// Access file, a CSV file or the history the program carries.
class DrawsImportCommand : public SimpleCommand
{
public:
    QString name() const override { return QStringLiteral("import"); }
    QString summary() const override;

protected:
    void declare(ArgParser& parser) const override;
    QString description() const override;
    int run(const ArgParser& args, Context& context) override;
};

/// "draws update": fetches the package when the database is missing or unreadable, then every newer draw
/// issue by issue from the results site.
class DrawsUpdateCommand : public SimpleCommand
{
public:
    QString name() const override { return QStringLiteral("update"); }
    QString summary() const override;

protected:
    void declare(ArgParser& parser) const override;
    QString description() const override;
    int run(const ArgParser& args, Context& context) override;
};

/// "draws export": the whole history as CSV on stdout, oldest first.
class DrawsExportCommand : public SimpleCommand
{
public:
    QString name() const override { return QStringLiteral("export"); }
    QString summary() const override;

protected:
    void declare(ArgParser& parser) const override;
    int run(const ArgParser& args, Context& context) override;
};

/// "draws list [--count N]": one "issue date reds|blue" line per draw, newest first.
class DrawsListCommand : public SimpleCommand
{
public:
    QString name() const override { return QStringLiteral("list"); }
    QString summary() const override;

protected:
    void declare(ArgParser& parser) const override;
    int run(const ArgParser& args, Context& context) override;
};

/// The "draws" group with its subcommands.
std::unique_ptr<Command> makeDrawsCommand();

} // namespace cli
