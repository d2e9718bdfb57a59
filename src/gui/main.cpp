#include <QApplication>
#include <QIcon>
#include <QPointer>
#include <cstdio>
#include <memory>

#include "core/app/AppInfo.h"
#include "core/app/AppPaths.h"
#include "core/common/Settings.h"
#include "core/draws/TempFiles.h"
#include "gui/app/AppContext.h"
#include "gui/app/MainWindow.h"
#include "gui/app/QtTranslations.h"
#include "gui/app/SplashWindow.h"
#include "gui/app/Theme.h"

int main(int argc, char** argv)
{
    // The window pictures are compiled into the static yaolan_ui library, whose resource initialiser the
    // linker would otherwise drop.
    Q_INIT_RESOURCE(resources);
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("yaolan"));
    QApplication::setApplicationVersion(app::runningVersion());
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/yaolan.svg")));
    // Ties the windows to the installed desktop entry (its name and icon in the task bar).
    QGuiApplication::setDesktopFileName(QStringLiteral("com.example.yaolan"));
    QApplication::setFont(gui::theme::uiFont());
    gui::installChineseQtTranslations(application);

    common::Settings settings = common::Settings::fromEnvironment();
    QString optionError;
    const QStringList rest = settings.takeOptions(QApplication::arguments(), &optionError);
    if (!optionError.isEmpty() || rest.size() > 1) {
        std::fprintf(stderr,
                     "usage: yaolan [--data-dir DIR] [--product-url URL] [--results-url URL] [--version-url URL]\n");
        return 2;
    }

    // The instance lock comes first: a second copy ends here, silently, having touched nothing.
    auto appInfo =
        std::make_unique<app::AppInfo>(app::buildPaths(settings.resolvedDataRoot(), app::defaultSystemDir()));
    if (!appInfo->acquireInstanceLock())
        return 0;
    // An import killed in the last run may have left its temporary files (up to hundreds of MB).
    draws::removeStaleTempFiles(appInfo->paths());

    gui::AppContext context(settings, std::move(appInfo));
    std::unique_ptr<gui::MainWindow> mainWindow;

    auto* splash = new gui::SplashWindow;
    QObject::connect(splash, &gui::SplashWindow::finished, [&] {
        mainWindow = std::make_unique<gui::MainWindow>(context);
        mainWindow->showMaximized();
    });
    splash->show();

    const int rc = QApplication::exec();
    mainWindow.reset();
    context.shutdown();
    return rc;
}
