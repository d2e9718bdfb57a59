#pragma once

#include <QByteArray>
#include <QStringView>
#include <cstdio>
#include <vector>

namespace cli {

/// A UTF-8 text sink over a C stream. The program's texts end their lines with CR LF; they are printed with LF.
class Output
{
public:
    explicit Output(std::FILE* stream) : m_stream(stream) {}

    /// Writes `text` as UTF-8 with every CR LF turned into LF.
    void write(const QString& text);
    /// write(text) and a line end.
    void line(const QString& text);
    /// Bytes as they are (already UTF-8 with LF line ends).
    void writeBytes(const char* data, qsizetype size);
    void writeBytes(const QByteArray& bytes) { writeBytes(bytes.constData(), bytes.size()); }
    bool flush();

private:
    std::FILE* m_stream;
};

/// `text` as UTF-8 with every CR LF turned into LF.
QByteArray toLfUtf8(QStringView text);

} // namespace cli
