#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include "core/plans/PlanStore.h"

namespace testsupport {

/// The n-th draw a killed writer appends: issue 2030000 + n, distinct reds, a blue, 20:30:01.
struct KillTestDraw
{
    QString qihao;
    QDateTime drawTime;
    QString hong;
    QString lan;
};
KillTestDraw killTestDraw(int n);

/// The i-th plan a killed writer saves; its bets text is some hundred KB, so a save takes a while.
plans::PlanRecord killTestPlan(int i);

/// Path of the yaolan-test-child program.
QString testChildProgram();

/// Starts `program` with `arguments` in a process group of its own, waits `delayMs` (or until it ends),
/// then kills the whole group with SIGKILL and reaps it. Gives what the child printed on stdout.
QByteArray runAndKill(const QString& program, const QStringList& arguments, int delayMs);

/// Number of kill rounds a kill test runs: $YAOLAN_KILL_ROUNDS when set, else `defaultRounds`.
int killRounds(int defaultRounds);

} // namespace testsupport
