#include "core/casting/CastLines.h"

namespace casting {

QString lineCodeOfBacks(int backs)
{
    return (backs == 1 || backs == 3) ? QStringLiteral("1") : QStringLiteral("2");
}

bool isMovingBacks(int backs)
{
    return backs == 0 || backs == 3;
}

bool hasMovingLine(const QList<int>& movingLines, int p)
{
    return movingLines.contains(p);
}

void removeMovingLine(QList<int>& movingLines, int p)
{
    movingLines.removeOne(p);
}

void recordToss(QString& lineCode, QList<int>& movingLines, int position, int backs)
{
    lineCode += lineCodeOfBacks(backs);
    if (isMovingBacks(backs))
        movingLines.append(position);
}

void setManualLine(QStringList& castLines, QList<int>& movingLines, int k, std::optional<int> backs)
{
    if (k < 1 || k > CAST_LINE_COUNT)
        return;
    while (castLines.size() < CAST_LINE_COUNT)
        castLines.append(QString());
    if (!backs) {
        removeMovingLine(movingLines, k);
        castLines[k - 1].clear();
        return;
    }
    if (isMovingBacks(*backs)) {
        if (!hasMovingLine(movingLines, k))
            movingLines.append(k);
    } else {
        removeMovingLine(movingLines, k);
    }
    castLines[k - 1] = lineCodeOfBacks(*backs);
}

} // namespace casting
