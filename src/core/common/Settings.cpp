#include "core/common/Settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QStandardPaths>

namespace common {

namespace {

void takeEnv(const QProcessEnvironment& env, const char* name, QString& target)
{
    const QString value = env.value(QString::fromLatin1(name));
    if (!value.isEmpty())
        target = value;
}

} // namespace

Settings Settings::fromEnvironment()
{
    Settings s;
    const auto env = QProcessEnvironment::systemEnvironment();
    takeEnv(env, "YAOLAN_DATA_DIR", s.dataRoot);
    takeEnv(env, "YAOLAN_PRODUCT_URL", s.productUrl);
    takeEnv(env, "YAOLAN_RESULTS_URL", s.resultsUrl);
    takeEnv(env, "YAOLAN_VERSION_URL", s.versionUrl);
    takeEnv(env, "YAOLAN_ACCESS_PASSWORD", s.accessPassword);
    takeEnv(env, "YAOLAN_CONTACT_AUTHOR", s.authorContact);
    takeEnv(env, "YAOLAN_CONTACT_SERVICE1", s.serviceContact1);
    takeEnv(env, "YAOLAN_CONTACT_SERVICE2", s.serviceContact2);
    return s;
}

bool Settings::applyOption(const QString& name, const QString& value)
{
    if (name == u"--data-dir")
        dataRoot = value;
    else if (name == u"--product-url")
        productUrl = value;
    else if (name == u"--results-url")
        resultsUrl = value;
    else if (name == u"--version-url")
        versionUrl = value;
    else
        return false;
    return true;
}

QStringList Settings::takeOptions(const QStringList& arguments, QString* error)
{
    QStringList rest;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& arg = arguments[i];
        const qsizetype eq = arg.indexOf(u'=');
        const QString name = (arg.startsWith(u"--") && eq > 0) ? arg.left(eq) : arg;
        Settings probe;
        if (i == 0 || !probe.applyOption(name, QString())) {
            rest << arg;
            continue;
        }
        QString value;
        if (eq > 0 && arg.startsWith(u"--")) {
            value = arg.mid(eq + 1);
        } else if (i + 1 < arguments.size()) {
            value = arguments[++i];
        } else {
            if (error)
                *error = QStringLiteral("option %1 needs a value").arg(name);
            continue;
        }
        // An empty data root would silently mean the default one: a typo must not pick the wrong data.
        if (value.isEmpty() && name == u"--data-dir") {
            if (error)
                *error = QStringLiteral("option %1 needs a folder").arg(name);
            continue;
        }
        applyOption(name, value);
    }
    return rest;
}

QString Settings::resolvedDataRoot() const
{
    if (!dataRoot.isEmpty())
        return QDir(dataRoot).absolutePath();
    return defaultDataRoot(QCoreApplication::applicationDirPath());
}

QString Settings::productAddress(const QString& path) const
{
    return joinUrl(productUrl, path);
}

QString defaultDataRoot(const QString& executableDir)
{
    const QFileInfo info(executableDir);
    if (!executableDir.isEmpty() && info.isDir() && info.isWritable())
        return QDir(executableDir).absolutePath();
    // Installed (the executable's folder belongs to the system): the user's data folder, $XDG_DATA_HOME
    // or ~/.local/share. The generic location keeps the folder name independent of the application name.
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return QDir(base).filePath(QStringLiteral("yaolan"));
}

QString joinUrl(const QString& base, const QString& path)
{
    QString b = base;
    while (b.endsWith(u'/'))
        b.chop(1);
    if (path.isEmpty())
        return b;
    if (path.startsWith(u'/'))
        return b + path;
    return b + u'/' + path;
}

} // namespace common
