// Bet lines as the prize check and the filter read them: the stream cut into lines of bounded length,
// then each line read as a bet. The input is fed in two pieces so lines also straddle a piece boundary.
#include <string_view>

#include "FuzzSupport.h"
#include "core/numbers/BetLine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view all(reinterpret_cast<const char*>(data), size);
    const std::size_t cut = size == 0 ? 0 : data[0] % (size + 1);
    numbers::LineReader reader(64);
    const auto onLine = [&](std::string_view line) {
        if (line.size() > reader.maxLineBytes())
            __builtin_trap(); // the reader never hands on more than its limit
        if (const auto bet = numbers::BetLine::read(line)) {
            if (bet->blue.size() != 2 || bet->reds.sum() < 21 || bet->reds.sum() > 183)
                __builtin_trap(); // six distinct reds 1..33 sum to 21..183
        }
    };
    reader.feed(all.substr(0, cut), onLine);
    reader.feed(all.substr(cut), onLine);
    reader.finish(onLine);
    return 0;
}
