#include "core/common/NumberText.h"

namespace common {

double leadingNumber(QStringView text)
{
    text = text.trimmed();
    qsizetype i = 0;
    double sign = 1.0;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        sign = text[i] == u'-' ? -1.0 : 1.0;
        ++i;
    }
    double value = 0.0;
    for (; i < text.size() && isAsciiDigit(text[i]); ++i)
        value = value * 10.0 + (text[i].unicode() - u'0');
    if (i < text.size() && text[i] == u'.') {
        double scale = 0.1;
        for (++i; i < text.size() && isAsciiDigit(text[i]); ++i, scale /= 10.0)
            value += (text[i].unicode() - u'0') * scale;
    }
    return sign * value;
}

} // namespace common
