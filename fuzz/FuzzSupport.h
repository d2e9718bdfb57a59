#pragma once

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

namespace fuzz {

/// The fuzzer's bytes as a QByteArray (copied: the targets may keep it).
inline QByteArray bytes(const uint8_t* data, size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

/// A private scratch folder for this fuzzing process, ending in "/", made once.
QString scratchDir();

/// Makes a QCoreApplication once (QProcess and the path helpers want one).
void ensureApplication();

} // namespace fuzz
