#pragma once

#include <QString>

namespace testsupport {

/// A QString from a UTF-8 literal, for tables of Chinese texts.
inline QString q(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

} // namespace testsupport
