// Bet lines as the prize check and the filter read them.
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "core/prize/PrizeChecker.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray text = fuzz::bytes(data, size);
    std::vector<std::string_view> reds;
    std::string_view blue;
    for (const QByteArray& line : text.split('\n'))
        (void)prize::splitBetLine(std::string_view(line.constData(), static_cast<size_t>(line.size())), reds, blue);
    (void)prize::PrizeChecker::checkBets(QStringLiteral("01 02 03 04 05 06"), QStringLiteral("07"),
                                         QString::fromUtf8(text));
    return 0;
}
