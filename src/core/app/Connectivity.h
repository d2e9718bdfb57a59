#pragma once

#include <functional>

namespace app {

/// Answers whether the system has a network connection. The program asks it on the UI thread; tests
/// replace it with a fixed answer.
using ConnectionProbe = std::function<bool()>;

/// True unless the system's network information reports "Disconnected". A machine without a network
/// information backend counts as connected: the request itself then decides. Call on the UI thread.
bool systemReportsConnection();

} // namespace app
