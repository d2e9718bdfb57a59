#include "CliRunner.h"

#include <gtest/gtest.h>

#include <QProcess>

#include "support/AccessFixtures.h"
#include "support/TestEnv.h"

namespace testsupport {

CliRun runCli(const QStringList& arguments, const QByteArray& input, const QString& timeZone, int timeoutMs)
{
    QProcess process;
    auto env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("YAOLAN_DATA_DIR"));
    if (!timeZone.isEmpty())
        env.insert(QStringLiteral("TZ"), timeZone);
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(YAOLAN_CLI_PATH), arguments);
    process.write(input);
    process.closeWriteChannel();
    CliRun run;
    if (!process.waitForFinished(timeoutMs) || process.exitStatus() != QProcess::NormalExit) {
        ADD_FAILURE() << "yaolan-cli did not finish: " << arguments.join(u' ').toStdString();
        return run;
    }
    run.exitCode = process.exitCode();
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

QByteArray golden(const QString& name)
{
    const QByteArray bytes = fileBytes(testsSourcePath(QStringLiteral("cli/golden/") + name));
    EXPECT_FALSE(bytes.isEmpty()) << "no golden file " << name.toStdString();
    return bytes;
}

} // namespace testsupport
