#include <cstdio>

#include <QCoreApplication>

#include "cli/CliApp.h"
#include "cli/Output.h"

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    cli::Output out(stdout);
    cli::Output err(stderr);
    return cli::CliApp().run(QCoreApplication::arguments(), out, err);
}
