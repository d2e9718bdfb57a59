#include "core/app/Connectivity.h"

#include <QNetworkInformation>

namespace app {

bool systemReportsConnection()
{
    // "Online" is reported on machines without internet too, so only "Disconnected" is believed.
    if (!QNetworkInformation::instance()
        && !QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability))
        return true;
    const auto* info = QNetworkInformation::instance();
    return !info || info->reachability() != QNetworkInformation::Reachability::Disconnected;
}

} // namespace app
