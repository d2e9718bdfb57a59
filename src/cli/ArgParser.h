#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>

namespace cli {

/// The options and operands of one subcommand. Options are "--name value" or "--name=value"; a lone "-"
/// is an operand. Anything else that starts with "-" and is not declared is a usage error.
class ArgParser
{
public:
    /// Declares an option that takes a value ("--count N").
    ArgParser& option(const QString& name, const QString& valueName, const QString& help);
    /// Declares an option that takes no value ("--omission"); has() tells whether it was given.
    ArgParser& flag(const QString& name, const QString& help);
    /// Declares an operand for the help text ("FILE"); `min`..`max` of them are accepted.
    ArgParser& operands(const QString& synopsis, int min, int max, const QString& help = {});

    /// Reads `arguments` (the subcommand's own, without its name). False with `error` set on a usage error.
    bool parse(const QStringList& arguments, QString* error);

    bool has(const QString& name) const { return m_values.contains(name); }
    QString value(const QString& name) const { return m_values.value(name); }
    const QStringList& operandValues() const { return m_operands; }

    /// A whole number from `min` to INT_MAX, in ASCII digits, from option `name`; `fallback` when absent;
    /// nullopt (with `error` naming the range) when malformed or out of range.
    std::optional<int> intValue(const QString& name, int fallback, int min, QString* error) const;

    /// "[--count N] FILE" for the usage line.
    QString synopsis() const;
    /// One line per option and operand, indented, for --help.
    QString optionsHelp() const;

private:
    struct Option
    {
        QString name;
        QString valueName;
        QString help;
        bool isFlag = false;
    };
    QList<Option> m_options;
    QString m_operandSynopsis;
    QString m_operandHelp;
    int m_minOperands = 0;
    int m_maxOperands = 0;
    QMap<QString, QString> m_values;
    QStringList m_operands;
};

} // namespace cli
