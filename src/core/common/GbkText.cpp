#include "core/common/GbkText.h"

#include <cerrno>
#include <iconv.h>

namespace common {

namespace {

/// Runs iconv over the whole input; false when the conversion stopped early.
bool convert(const char* to, const char* from, const QByteArray& input, QByteArray& output)
{
    output.clear();
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return false;
    QByteArray buffer(input.size() * 4 + 16, Qt::Uninitialized);
    char* in = const_cast<char*>(input.constData());
    size_t inLeft = static_cast<size_t>(input.size());
    char* out = buffer.data();
    size_t outLeft = static_cast<size_t>(buffer.size());
    bool ok = true;
    while (inLeft > 0) {
        const size_t rc = iconv(cd, &in, &inLeft, &out, &outLeft);
        if (rc == static_cast<size_t>(-1)) {
            if (errno == E2BIG) {
                const auto used = out - buffer.data();
                buffer.resize(buffer.size() * 2);
                out = buffer.data() + used;
                outLeft = static_cast<size_t>(buffer.size() - used);
                continue;
            }
            ok = false;
            break;
        }
    }
    if (ok) {
        // Flush any shift state.
        if (iconv(cd, nullptr, nullptr, &out, &outLeft) == static_cast<size_t>(-1))
            ok = false;
    }
    iconv_close(cd);
    if (ok)
        output = buffer.left(out - buffer.data());
    return ok;
}

bool isWide(QChar c)
{
    return c.unicode() >= 0x80;
}

} // namespace

QString decodeText(const QByteArray& bytes, const char* charset, bool* ok)
{
    QByteArray utf8;
    const bool converted = convert("UTF-8", charset, bytes, utf8);
    if (ok)
        *ok = converted;
    return converted ? QString::fromUtf8(utf8) : QString();
}

QByteArray encodeText(QStringView text, const char* charset, bool* ok)
{
    QByteArray out;
    const bool converted = convert(charset, "UTF-8", text.toUtf8(), out);
    if (ok)
        *ok = converted;
    return converted ? out : QByteArray();
}

QString decodeFetchedPage(const QByteArray& bytes)
{
    bool ok = false;
    QString text = decodeText(bytes, "GB18030", &ok);
    if (ok && !text.isEmpty())
        return text;
    return QString::fromLatin1(bytes);
}

int gbkWidth(QStringView text)
{
    int width = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        width += isWide(c) ? 2 : 1;
    }
    return width;
}

QString gbkLeft(QStringView text, int bytes)
{
    return gbkMid(text, 1, bytes);
}

QString gbkPadRight(QStringView text, int bytes)
{
    const int width = gbkWidth(text);
    QString out = text.toString();
    if (width < bytes)
        out += QString(bytes - width, QLatin1Char(' '));
    return out;
}

QString gbkMid(QStringView text, int start, int length)
{
    QString out;
    int pos = 1;                    // byte position of the current character
    const int end = start + length; // first byte not taken
    for (qsizetype i = 0; i < text.size() && pos < end; ++i) {
        const QChar c = text[i];
        const int w = isWide(c) ? 2 : 1;
        const bool pair = c.isHighSurrogate() && i + 1 < text.size();
        if (pos >= start && pos + w <= end) {
            out += c;
            if (pair)
                out += text[i + 1];
        }
        if (pair)
            ++i;
        pos += w;
    }
    return out;
}

} // namespace common
