#include "support/KillFixtures.h"

#include <csignal>

#include <sys/types.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QProcess>

namespace testsupport {

KillTestDraw killTestDraw(int n)
{
    const int first = n % 28 + 1;
    QStringList reds;
    for (int r = 0; r < 6; ++r)
        reds << QStringLiteral("%1").arg(first + r, 2, 10, QChar(u'0'));
    return {QString::number(2030000 + n), QDateTime(QDate(2030, 1, 1).addDays(n), QTime(20, 30, 1)), reds.join(u' '),
            QStringLiteral("%1").arg(n % 16 + 1, 2, 10, QChar(u'0'))};
}

plans::PlanRecord killTestPlan(int i)
{
    plans::PlanRecord plan;
    plan.pname = QStringLiteral("针对%1期预测方案").arg(2030001 + i);
    plan.ptime = QStringLiteral("2014-3-7-9:5:0");
    plan.pqhao = QString::number(2030001 + i);
    plan.pfs = i % 5 + 1;
    QString bets;
    for (int b = 0; b < 8000; ++b)
        bets += QStringLiteral("01 02 03 04 05 %1|%2\r\n")
                    .arg(6 + b % 28, 2, 10, QChar(u'0'))
                    .arg(b % 16 + 1, 2, 10, QChar(u'0'));
    plan.presult = bets;
    return plan;
}

QString testChildProgram()
{
    return QStringLiteral(YAOLAN_TEST_CHILD_PATH);
}

QByteArray runAndKill(const QString& program, const QStringList& arguments, int delayMs)
{
    QProcess child;
    child.setProgram(program);
    child.setArguments(arguments);
    child.setStandardErrorFile(QProcess::nullDevice());
    // A group of its own, so helpers the child starts (the Access converter) die with it.
    child.setChildProcessModifier([] { ::setpgid(0, 0); });
    child.start();
    if (!child.waitForStarted())
        return {};
    const auto pid = static_cast<pid_t>(child.processId());
    child.waitForFinished(delayMs);
    ::kill(-pid, SIGKILL);
    child.waitForFinished(-1);
    // The rest of the group (a converter, or a child forked but not yet running the converter, which still
    // holds the import's locked temporary files) is dying too: wait until none is left, so what follows
    // sees the state a later start would see.
    for (int waited = 0; waited < 5000 && ::kill(-pid, 0) == 0; ++waited)
        ::usleep(1000);
    return child.readAllStandardOutput();
}

int killRounds(int defaultRounds)
{
    const int fromEnvironment = qEnvironmentVariableIntValue("YAOLAN_KILL_ROUNDS");
    return fromEnvironment > 0 ? fromEnvironment : defaultRounds;
}

} // namespace testsupport
