#include "core/app/Connectivity.h"

#include <QFile>
#include <QList>
#include <QNetworkInformation>

namespace app {

namespace {

QByteArray readProcFile(const char* path)
{
    QFile f(QString::fromLatin1(path));
    // /proc files report size 0: read to the end in one go.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

constexpr unsigned ROUTE_UP = 0x1;

} // namespace

bool routingTableHasRoute(const QByteArray& ipv4, const QByteArray& ipv6)
{
    // Iface Destination Gateway Flags RefCnt Use Metric Mask ... (hex fields), a header line first.
    const QList<QByteArray> lines4 = ipv4.split('\n');
    for (qsizetype i = 1; i < lines4.size(); ++i) {
        const QList<QByteArray> f = lines4[i].simplified().split(' ');
        if (f.size() < 4 || f[0] == "lo")
            continue;
        bool ok = false;
        const unsigned flags = f[3].toUInt(&ok, 16);
        if (ok && (flags & ROUTE_UP))
            return true;
    }
    // dest dest_len src src_len next_hop metric refcnt use flags iface; no header.
    for (const QByteArray& line : ipv6.split('\n')) {
        const QList<QByteArray> f = line.simplified().split(' ');
        if (f.size() < 10 || f[9] == "lo")
            continue;
        // Link-local routes (fe80::/64) exist on every interface that is up, network or not.
        if (f[0].startsWith("fe80") || f[0].startsWith("ff"))
            continue;
        bool ok = false;
        const unsigned flags = f[8].toUInt(&ok, 16);
        if (ok && (flags & ROUTE_UP))
            return true;
    }
    return false;
}

bool systemReportsConnection()
{
    // "Online" is reported on machines without internet too, so only "Disconnected" is believed, and
    // even that only while the kernel has no route out either.
    if (QNetworkInformation::instance() ||
        QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability)) {
        const auto* info = QNetworkInformation::instance();
        if (info && info->reachability() != QNetworkInformation::Reachability::Disconnected &&
            info->reachability() != QNetworkInformation::Reachability::Unknown)
            return true;
    }
    const QByteArray ipv4 = readProcFile("/proc/net/route");
    const QByteArray ipv6 = readProcFile("/proc/net/ipv6_route");
    if (ipv4.isEmpty() && ipv6.isEmpty())
        return true; // no routing table to read: the request itself decides
    return routingTableHasRoute(ipv4, ipv6);
}

} // namespace app
