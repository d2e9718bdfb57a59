#include "cli/Output.h"

#include <cstring>

#include <QString>

namespace cli {

QByteArray toLfUtf8(QStringView text)
{
    QByteArray bytes = text.toUtf8();
    bytes.replace("\r\n", "\n");
    return bytes;
}

void Output::write(const QString& text)
{
    writeBytes(toLfUtf8(text));
}

void Output::line(const QString& text)
{
    write(text);
    writeBytes("\n", 1);
}

void Output::writeBytes(const char* data, qsizetype size)
{
    if (size > 0)
        std::fwrite(data, 1, static_cast<size_t>(size), m_stream);
}

bool LfWriter::write(const char* data, qsizetype size)
{
    // Copy into one buffer and write it once per piece: a write per line is many times slower.
    m_buffer.resize(static_cast<size_t>(size) + 1);
    char* out = m_buffer.data();
    const char* p = data;
    const char* end = data + size;
    if (m_pendingCr && p < end) {
        if (*p != '\n')
            *out++ = '\r';
        m_pendingCr = false;
    }
    while (p < end) {
        const auto* cr = static_cast<const char*>(std::memchr(p, '\r', static_cast<size_t>(end - p)));
        const char* stop = cr ? cr : end;
        std::memcpy(out, p, static_cast<size_t>(stop - p));
        out += stop - p;
        if (!cr)
            break;
        if (cr + 1 == end) {
            m_pendingCr = true; // the next piece decides
            break;
        }
        if (cr[1] != '\n')
            *out++ = '\r';
        p = cr + 1;
    }
    m_out.writeBytes(m_buffer.data(), out - m_buffer.data());
    return true;
}

void LfWriter::finish()
{
    if (m_pendingCr)
        m_out.writeBytes("\r", 1);
    m_pendingCr = false;
}

bool Output::flush()
{
    return std::fflush(m_stream) == 0 && !std::ferror(m_stream);
}

} // namespace cli
