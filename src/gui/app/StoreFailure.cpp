#include "gui/app/StoreFailure.h"

#include <QDebug>
#include <QStringList>

namespace gui {

QString planStoreFailureText(const common::Error& error, const QString& failedText)
{
    return error.code == QStringLiteral("busy") ? planStoreBusyText() : failedText;
}

void logStoreFailure(const common::Error& error)
{
    static const QStringList notFailures = {QStringLiteral("missing"), QStringLiteral("empty-table"),
                                            QStringLiteral("not-found"), QStringLiteral("stopped")};
    if (notFailures.contains(error.code))
        return;
    qWarning().noquote() << QStringLiteral("[%1] %2").arg(error.code, error.message);
}

} // namespace gui
