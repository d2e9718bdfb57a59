// A downloaded draw package installed over a data root: ZIP reading, entry checks, the Access converter
// in its child process, the row checks and the copy into ssq.db.
#include <QDir>
#include <QFile>

#include "FuzzSupport.h"
#include "core/app/AppPaths.h"
#include "core/common/OleDateTime.h"
#include "core/draws/DrawStore.h"
#include "core/draws/PackageInstaller.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::ensureApplication();
    const QString root = fuzz::scratchDir() + QStringLiteral("root");
    static const app::AppPaths paths = app::buildPaths(root, fuzz::scratchDir());
    const QString zip = fuzz::scratchDir() + QStringLiteral("package.zip");
    QFile out(zip);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    out.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    out.close();
    draws::PackageInstaller installer(paths, common::chinaStandardNow());
    installer.setConverter(QStringLiteral(YAOLAN_ACCESS_CONVERTER_PATH), 10000);
    const auto installed = installer.installPackage(zip);
    // An accepted package leaves a readable database holding exactly its rows.
    if (installed) {
        const auto stored = draws::DrawStore(paths).allDraws();
        if (!stored || stored->size() != installed->rows)
            __builtin_trap();
    }
    return 0;
}
