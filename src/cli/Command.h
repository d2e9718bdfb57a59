#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "cli/ArgParser.h"
#include "cli/Output.h"
#include "core/app/AppPaths.h"
#include "core/common/Result.h"
#include "core/common/Settings.h"

namespace cli {

/// Exit status of yaolan-cli.
enum ExitCode
{
    EXIT_OK = 0,
    EXIT_REFUSED = 1, ///< the input was refused; the program's message went to stderr
    EXIT_USAGE = 2,   ///< the command line itself was wrong
};

/// What every subcommand is given: the settings after the global options, and the two output streams.
struct Context
{
    common::Settings settings;
    Output& out;
    Output& err;

    /// The data root's folders (created when missing, as the program does at start).
    app::AppPaths paths() const;

    /// The same paths without creating any folder: for subcommands that only read.
    app::AppPaths readPaths() const;

    /// Prints `message` on stderr and gives EXIT_REFUSED.
    int refuse(const QString& message) const;
    /// The same with the reason of a failure after the message: "message（error.message）".
    int refuse(const QString& message, const common::Error& error) const;
};

/// One subcommand (or a group of them) of yaolan-cli.
class Command
{
public:
    virtual ~Command() = default;
    virtual QString name() const = 0;
    /// One line for the list in the parent's help.
    virtual QString summary() const = 0;
    /// Full help; `path` is the command as typed so far ("yaolan-cli draws import").
    virtual QString help(const QString& path) const = 0;
    /// Runs with the arguments after the command's name.
    virtual int execute(const QStringList& arguments, Context& context, const QString& path) = 0;
};

/// A subcommand with options and operands: `--help` prints help(), a usage error gives EXIT_USAGE.
class SimpleCommand : public Command
{
public:
    QString help(const QString& path) const override;
    int execute(const QStringList& arguments, Context& context, const QString& path) override;

protected:
    /// Declares the options and operands.
    virtual void declare(ArgParser& parser) const = 0;
    /// Paragraphs of help after the usage line; summary() when not overridden.
    virtual QString description() const { return summary(); }
    /// Runs once the command line was read without error.
    virtual int run(const ArgParser& args, Context& context) = 0;

    /// Reports a usage error found while running (a malformed option value) and gives EXIT_USAGE.
    int usageError(Context& context, const QString& message) const;

private:
    QString m_path;
};

/// A command whose first operand names one of its children ("draws import").
class CommandGroup : public Command
{
public:
    CommandGroup(QString name, QString summary) : m_name(std::move(name)), m_summary(std::move(summary)) {}
    void add(std::unique_ptr<Command> child) { m_children.push_back(std::move(child)); }

    QString name() const override { return m_name; }
    QString summary() const override { return m_summary; }
    QString help(const QString& path) const override;
    int execute(const QStringList& arguments, Context& context, const QString& path) override;

protected:
    /// Text placed after the list of subcommands in help().
    virtual QString epilogue() const { return {}; }

private:
    QString m_name;
    QString m_summary;
    std::vector<std::unique_ptr<Command>> m_children;
};

/// Prints "<path>: <message>", the usage hint, and gives EXIT_USAGE.
int reportUsageError(Context& context, const QString& path, const QString& message);

/// True when `arguments` asks for help ("--help" or "-h" anywhere before a "--").
bool asksForHelp(const QStringList& arguments);

} // namespace cli
