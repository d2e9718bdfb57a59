#pragma once

#include <QByteArray>
#include <functional>

namespace app {

/// Answers whether the system has a network connection. The program asks it on the UI thread; tests
/// replace it with a fixed answer.
using ConnectionProbe = std::function<bool()>;

/// True when the system's network information reports anything but "Disconnected", or when the kernel
/// has a route out of the machine. The network information alone is not trusted to notice a network
/// that appears later (without a network manager it may keep saying "Disconnected"), so the routing
/// table is read on every call; cheap enough for a poll each second. Call on the UI thread.
bool systemReportsConnection();

/// True when a routing table in the form of /proc/net/route (`ipv4`) or /proc/net/ipv6_route (`ipv6`)
/// holds a usable route that leaves the machine: up, on an interface other than loopback, and either a
/// default route or one through a gateway. Plain link routes without a gateway count as well, so a
/// machine on a local network only is seen as connected; the request itself then decides.
bool routingTableHasRoute(const QByteArray& ipv4, const QByteArray& ipv6);

} // namespace app
