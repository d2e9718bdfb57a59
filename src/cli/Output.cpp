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
    const char* p = data;
    const char* end = data + size;
    if (m_pendingCr && p < end) {
        if (*p != '\n')
            m_out.writeBytes("\r", 1);
        m_pendingCr = false;
    }
    while (p < end) {
        const auto* cr = static_cast<const char*>(std::memchr(p, '\r', static_cast<size_t>(end - p)));
        if (!cr) {
            m_out.writeBytes(p, end - p);
            break;
        }
        m_out.writeBytes(p, cr - p);
        if (cr + 1 == end) {
            m_pendingCr = true; // the next piece decides
            break;
        }
        if (cr[1] != '\n')
            m_out.writeBytes("\r", 1);
        p = cr + 1;
    }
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
