#include "cli/ArgParser.h"

#include <algorithm>
#include <limits>

#include "core/common/FileCheck.h"

namespace cli {

ArgParser& ArgParser::option(const QString& name, const QString& valueName, const QString& help)
{
    m_options.append({name, valueName, help});
    return *this;
}

ArgParser& ArgParser::flag(const QString& name, const QString& help)
{
    m_options.append({name, QString(), help, true});
    return *this;
}

ArgParser& ArgParser::operands(const QString& synopsis, int min, int max, const QString& help)
{
    m_operandSynopsis = synopsis;
    m_operandHelp = help;
    m_minOperands = min;
    m_maxOperands = max;
    return *this;
}

bool ArgParser::parse(const QStringList& arguments, QString* error)
{
    m_values.clear();
    m_operands.clear();
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& arg = arguments[i];
        if (arg == u"--") {
            m_operands += arguments.mid(i + 1);
            break;
        }
        if (!arg.startsWith(u'-') || arg == u"-") {
            m_operands << arg;
            continue;
        }
        const qsizetype eq = arg.indexOf(u'=');
        const QString name = eq > 0 ? arg.left(eq) : arg;
        const auto known =
            std::find_if(m_options.cbegin(), m_options.cend(), [&](const Option& o) { return o.name == name; });
        if (known == m_options.cend()) {
            *error = QStringLiteral("unknown option %1").arg(common::clipped(name));
            return false;
        }
        if (m_values.contains(name)) {
            *error = QStringLiteral("option %1 given twice").arg(name);
            return false;
        }
        if (known->isFlag) {
            if (eq > 0) {
                *error = QStringLiteral("option %1 takes no value").arg(name);
                return false;
            }
            m_values.insert(name, QString());
        } else if (eq > 0) {
            m_values.insert(name, arg.mid(eq + 1));
        } else if (i + 1 < arguments.size()) {
            m_values.insert(name, arguments[++i]);
        } else {
            *error = QStringLiteral("option %1 needs a value (%2)").arg(name, known->valueName);
            return false;
        }
    }
    if (m_operands.size() < m_minOperands) {
        *error = QStringLiteral("missing %1").arg(m_operandSynopsis);
        return false;
    }
    if (m_operands.size() > m_maxOperands) {
        *error = QStringLiteral("unexpected argument %1").arg(common::clipped(m_operands.value(m_maxOperands)));
        return false;
    }
    return true;
}

std::optional<int> ArgParser::intValue(const QString& name, int fallback, int min, QString* error) const
{
    if (!has(name))
        return fallback;
    const auto n = common::parseAsciiInteger(value(name), min, std::numeric_limits<int>::max());
    if (!n) {
        *error = QStringLiteral("%1 needs a whole number from %2 to %3 in the digits 0-9, not \"%4\"")
                     .arg(name)
                     .arg(min)
                     .arg(std::numeric_limits<int>::max())
                     .arg(common::clipped(value(name)));
        return std::nullopt;
    }
    return static_cast<int>(*n);
}

QString ArgParser::synopsis() const
{
    QStringList parts;
    for (const auto& o : m_options)
        parts << (o.isFlag ? QStringLiteral("[%1]").arg(o.name) : QStringLiteral("[%1 %2]").arg(o.name, o.valueName));
    if (!m_operandSynopsis.isEmpty())
        parts << m_operandSynopsis;
    return parts.join(u' ');
}

QString ArgParser::optionsHelp() const
{
    QString text;
    const auto entry = [&text](const QString& head, const QString& help) {
        text += QStringLiteral("  ") + head.leftJustified(22) + u' ' + help + u'\n';
    };
    if (!m_operandSynopsis.isEmpty() && !m_operandHelp.isEmpty())
        entry(m_operandSynopsis, m_operandHelp);
    for (const auto& o : m_options)
        entry(o.isFlag ? o.name : o.name + u' ' + o.valueName, o.help);
    return text;
}

} // namespace cli
