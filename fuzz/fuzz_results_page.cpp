// The results page of one issue, as fetched from the lottery-results site.
#include "FuzzSupport.h"
#include "core/draws/ResultsPage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto draw = draws::parseResultsPage(fuzz::bytes(data, size), QStringLiteral("2010001"));
    if (draw && draw->reds.size() != 17)
        __builtin_trap(); // a parsed draw always has six two-digit reds
    return 0;
}
