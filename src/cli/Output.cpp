#include "cli/Output.h"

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

bool Output::flush()
{
    return std::fflush(m_stream) == 0 && !std::ferror(m_stream);
}

} // namespace cli
