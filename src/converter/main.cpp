// yaolan-access-convert INPUT OUTPUT SHOWN-NAME: reads the draw table of an Access file with libmdb and
// writes its rows into the empty SQLite file OUTPUT. The program runs it as a child process so that a
// damaged file that crashes, hangs or exhausts libmdb only ends this process (see AccessReader and
// draws::AccessImport). Only this program links libmdb.
#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

#include <QStringList>

#include "converter/AccessReader.h"

int main(int argc, char** argv)
{
    // The refusal message goes out on the original stdout; everything else libmdb prints, on either
    // stream, goes to stderr, which the program discards.
    const int messageFd = ::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
    if (messageFd < 0 || ::dup2(STDERR_FILENO, STDOUT_FILENO) < 0)
        return 2;
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const int code = converter::AccessReader::runConverter(arguments, messageFd);
    std::fflush(stdout);
    return code;
}
