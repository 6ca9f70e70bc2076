// Writes flag descriptions into a HideShow.ini, one write per flag, as the Ini editor does on
// every keystroke: `ini_writer FILE FIRST COUNT` writes "flag N" under key N for COUNT flags.
// Two of these running at once show whether two copies of the program lose each other's writes.

#include "core/config/ini_file.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 4) {
        std::fputs("usage: ini_writer FILE FIRST COUNT\n", stderr);
        return 2;
    }
    tarnwick::IniFile ini(arguments[1]);
    const int first = arguments[2].toInt();
    const int count = arguments[3].toInt();
    for (int flag = first; flag < first + count; ++flag) {
        if (!ini.writeString(QStringLiteral("Hidden/Shown"), QString::number(flag),
                             QStringLiteral("flag %1").arg(flag))) {
            std::fprintf(stderr, "%s\n", qPrintable(ini.errorString()));
            return 1;
        }
    }
    return 0;
}
