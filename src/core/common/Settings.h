#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace common {

/// What the program is told from outside: the data root, the three web endpoints, the Access password
/// and the about window's contact targets. Command-line options win over environment variables, which
/// win over the defaults. No settings file is read.
struct Settings
{
    QString dataRoot; ///< empty: the default (the executable's folder when writable, else $XDG_DATA_HOME/yaolan)
    QString productUrl = QStringLiteral("http://www.yaolan.example.com");
    QString resultsUrl = QStringLiteral("http://kaijiang.example.org");
    QString versionUrl = QStringLiteral("http://update.yaolan.example.net");
    QString accessPassword = QStringLiteral("kqv2041mzt");
    QString authorContact = QStringLiteral("tencent://message/?uin=10001&Site=yaolan.example.com&Menu=yes");
    QString serviceContact1 = QStringLiteral("tencent://message/?uin=10002&Site=yaolan.example.com&Menu=yes");
    QString serviceContact2 = QStringLiteral("tencent://message/?uin=10003&Site=yaolan.example.com&Menu=yes");

    /// Defaults overridden by YAOLAN_DATA_DIR, YAOLAN_PRODUCT_URL, YAOLAN_RESULTS_URL, YAOLAN_VERSION_URL,
    /// YAOLAN_ACCESS_PASSWORD and YAOLAN_CONTACT_AUTHOR / _SERVICE1 / _SERVICE2.
    static Settings fromEnvironment();

    /// Takes one global option: "--data-dir", "--product-url", "--results-url" or "--version-url".
    /// False when `name` is not one of them.
    bool applyOption(const QString& name, const QString& value);

    /// Reads the global options out of `arguments` (program name first), in "--name value" or "--name=value"
    /// form, and returns the arguments that remain. `error` gets a message when an option lacks its value.
    QStringList takeOptions(const QStringList& arguments, QString* error = nullptr);

    /// The data root in use: `dataRoot`, or the default when it is empty.
    QString resolvedDataRoot() const;

    /// The product web site with `path` appended ("/help/", "/ssqdata/ssq.zip"); no doubled slash.
    QString productAddress(const QString& path) const;
};

/// The default data root: `executableDir` when it is writable, else $XDG_DATA_HOME/yaolan
/// (~/.local/share/yaolan).
QString defaultDataRoot(const QString& executableDir);

/// Joins a base URL and a path with exactly one slash between them.
QString joinUrl(const QString& base, const QString& path);

} // namespace common
