// An Access file read by the converter (libmdb in this process, as the converter helper runs it).
// libmdb itself is not built with the sanitizers; crashes inside it are what the helper process exists
// for, and each one found becomes a file the importer must refuse (tests/data/access/crashers/).
#include <QFile>

#include "FuzzSupport.h"
#include "converter/AccessReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString file = fuzz::scratchDir() + QStringLiteral("input.mde");
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    out.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    out.close();
    (void)converter::AccessReader::readFile(file);
    return 0;
}
