#include "gui/app/StoreFailure.h"

#include <QtGlobal>
#include <QStringList>

namespace gui {

QString planStoreFailureText(const common::Error& error, const QString& failedText)
{
    return error.code == QStringLiteral("busy") ? planStoreBusyText() : failedText;
}

void logStoreFailure(const common::Error& error)
{
    static const QStringList notFailures = {QStringLiteral("missing"), QStringLiteral("empty-table"),
                                            QStringLiteral("not-found")};
    if (notFailures.contains(error.code) || common::isCancelled(error))
        return;
    qWarning("Store failure (%s): %s", qUtf8Printable(error.code), qUtf8Printable(error.message));
}

} // namespace gui
