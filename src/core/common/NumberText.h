#pragma once

#include <QStringView>

namespace common {

/// '0' to '9' only: no other script's digits, no signs.
inline bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

/// The leading number of a text, the way an input box's text is read as a number: surrounding spaces
/// skipped, an optional sign, digits and an optional fraction; 0 when the text does not start with a number
/// ("2014abc" reads 2014, "3.5" 3.5, "abc" 0).
double leadingNumber(QStringView text);

} // namespace common
