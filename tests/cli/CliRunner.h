#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace testsupport {

/// What one run of yaolan-cli gave.
struct CliRun
{
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
    QString errText() const { return QString::fromUtf8(err); }
};

/// Runs the built yaolan-cli with `arguments` and `input` on stdin, in the machine's time zone or `timeZone`;
/// a run longer than `timeoutMs` fails.
CliRun runCli(const QStringList& arguments, const QByteArray& input = {}, const QString& timeZone = {},
              int timeoutMs = 60000);

/// The content of tests/cli/golden/<name>.
QByteArray golden(const QString& name);

} // namespace testsupport
