#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

namespace common {

/// Conversions between the legacy Chinese encodings and Qt strings, through glibc iconv
/// (Qt's own GBK codec exists only in ICU builds). Texts stay QString inside the program;
/// these run only at the edges (fetched pages, byte-width layouts).

/// Decodes bytes in `charset` ("GB2312", "GBK", "GB18030", ...). Undecodable input gives an empty
/// string; `ok` (when given) tells whether the whole input converted.
QString decodeText(const QByteArray& bytes, const char* charset, bool* ok = nullptr);

/// Encodes a string in `charset`. Characters the charset lacks make the result empty and `ok` false.
QByteArray encodeText(QStringView text, const char* charset, bool* ok = nullptr);

/// GB2312 bytes re-read as GB18030 (a superset), the way fetched results pages are read.
/// Falls back to the raw bytes read as Latin-1 when nothing converts.
QString decodeFetchedPage(const QByteArray& bytes);

/// Width of a text in GBK bytes: ASCII counts 1, every other character 2 (a character outside the
/// BMP, 4 in GB18030, also counts 2 here: the layouts only ever hold CJK, ▄, ○, ×, →).
int gbkWidth(QStringView text);

/// The leading part of `text` that fits in `bytes` GBK bytes (a wide character is never split).
QString gbkLeft(QStringView text, int bytes);

/// Pads `text` with spaces on the right to `bytes` GBK bytes (unchanged when already wider).
QString gbkPadRight(QStringView text, int bytes);

/// GBK byte slice: from 1-based byte position `start`, `length` bytes, never splitting a wide character
/// (a wide character that would be cut in half is left out).
QString gbkMid(QStringView text, int start, int length);

} // namespace common
