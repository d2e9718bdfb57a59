#include "cli/Command.h"

#include <QDir>

namespace cli {

app::AppPaths Context::paths() const
{
    // The command line takes no instance lock, so the system folder is never used: the temp folder
    // keeps Qt from asking for (and warning about) a runtime folder.
    return app::buildPaths(settings.resolvedDataRoot(), QDir::tempPath());
}

app::AppPaths Context::readPaths() const
{
    return app::pathsFor(settings.resolvedDataRoot(), QDir::tempPath());
}

int Context::refuse(const QString& message) const
{
    err.line(message);
    return EXIT_REFUSED;
}

int Context::refuse(const QString& message, const common::Error& error) const
{
    return refuse(message + u'（' + error.message + u'）');
}

int reportUsageError(Context& context, const QString& path, const QString& message)
{
    context.err.line(path + QStringLiteral(": ") + message);
    context.err.line(QStringLiteral("Run '%1 --help' for usage.").arg(path));
    return EXIT_USAGE;
}

bool asksForHelp(const QStringList& arguments)
{
    for (const auto& a : arguments) {
        if (a == u"--")
            return false;
        if (a == u"--help" || a == u"-h")
            return true;
    }
    return false;
}

QString SimpleCommand::help(const QString& path) const
{
    ArgParser parser;
    declare(parser);
    QString text = QStringLiteral("usage: ") + path;
    const QString synopsis = parser.synopsis();
    if (!synopsis.isEmpty())
        text += u' ' + synopsis;
    text += QStringLiteral("\n\n") + description() + u'\n';
    const QString options = parser.optionsHelp();
    if (!options.isEmpty())
        text += QStringLiteral("\n") + options;
    text += QStringLiteral("\nGlobal options (--data-dir, --product-url, --results-url, --version-url) are accepted"
                           " too; see 'yaolan-cli --help'.\n");
    return text;
}

int SimpleCommand::execute(const QStringList& arguments, Context& context, const QString& path)
{
    if (asksForHelp(arguments)) {
        context.out.write(help(path));
        return EXIT_OK;
    }
    ArgParser parser;
    declare(parser);
    QString error;
    if (!parser.parse(arguments, &error))
        return reportUsageError(context, path, error);
    m_path = path;
    return run(parser, context);
}

int SimpleCommand::usageError(Context& context, const QString& message) const
{
    return reportUsageError(context, m_path, message);
}

QString CommandGroup::help(const QString& path) const
{
    QString text = QStringLiteral("usage: %1 SUBCOMMAND [OPTIONS]\n\n%2\n\nSubcommands:\n").arg(path, m_summary);
    for (const auto& c : m_children)
        text += QStringLiteral("  ") + c->name().leftJustified(12) + u' ' + c->summary() + u'\n';
    text += epilogue();
    text += QStringLiteral("\nRun '%1 SUBCOMMAND --help' for the options of one subcommand.\n").arg(path);
    return text;
}

int CommandGroup::execute(const QStringList& arguments, Context& context, const QString& path)
{
    if (arguments.isEmpty())
        return reportUsageError(context, path, QStringLiteral("missing subcommand"));
    const QString& first = arguments.first();
    if (first == u"--help" || first == u"-h" || first == u"help") {
        context.out.write(help(path));
        return EXIT_OK;
    }
    for (const auto& c : m_children) {
        if (c->name() == first)
            return c->execute(arguments.mid(1), context, path + u' ' + first);
    }
    return reportUsageError(
        context, path,
        (first.startsWith(u'-') ? QStringLiteral("unknown option ") : QStringLiteral("unknown subcommand ")) + first);
}

} // namespace cli
