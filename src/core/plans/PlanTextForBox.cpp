#include "core/plans/PlanTextForBox.h"

#include "core/plans/PlanStore.h"

namespace plans {

PlanBoxText planTextForBox(PlanStore& store, const QString& id, qint64 limitBytes, qint64 previewBytes)
{
    const qint64 total = store.planResultBytes(id);
    if (total < 0)
        return {};
    const bool whole = total <= limitBytes;
    auto head = store.planResultHead(id, whole ? total : qMin(previewBytes, limitBytes));
    QString text = head.text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (head.complete)
        return {text, true};
    const qsizetype shownLines = text.count(u'\n');
    text += QStringLiteral("……（方案较大，共 %1 字节，这里只显示开头的 %2 行）").arg(total).arg(shownLines);
    return {text, false};
}

} // namespace plans
