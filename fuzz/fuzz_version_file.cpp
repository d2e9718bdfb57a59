// The version file from the version server ("ver=" and "url=" lines).
#include "FuzzSupport.h"
#include "core/app/VersionCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto decision = app::decideVersion(true, fuzz::bytes(data, size), QStringLiteral("9.5.0.0"));
    // A notice only ever carries a web address.
    if (decision.kind == app::VersionDecision::Kind::Notice && !app::isDownloadAddress(decision.notice.downloadAddress))
        __builtin_trap();
    return 0;
}
