// A draw history CSV given to `draws import`.
#include "FuzzSupport.h"
#include "core/draws/DrawCheck.h"
#include "core/draws/DrawCsv.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto rows = draws::DrawCsv::parse(fuzz::bytes(data, size), draws::HISTORY_ROW_LIMIT);
    if (rows) {
        // Whatever is accepted passes the installer's checks but for an empty list.
        for (const auto& r : *rows) {
            if (!draws::drawRecordProblem(r).isEmpty())
                __builtin_trap();
        }
    }
    return 0;
}
