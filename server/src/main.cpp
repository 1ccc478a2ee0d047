#include "ServerApp.h"
#include "core/CommandLine.h"
#include "core/MappedFileGuard.h"
#include "core/PasswordHelper.h"
#include "core/StopSignals.h"
#include "demo/DemoControl.h"

#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/resource.h>

namespace {

// Every open connection is a descriptor, and so is every refused one while its 503
// goes out: the soft limit (often 1024) would stop accepting long before the
// connection limits are reached. Raising it up to the hard limit needs no rights.
void raiseDescriptorLimit()
{
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &limit);
    }
}

} // namespace

int main(int argc, char* argv[])
{
    // Started by the server itself (PasswordPool), with its end of a socket pair as fd 3.
    if (argc == 3 && std::strcmp(argv[1], PasswordHelper::Argument) == 0)
        return PasswordHelper::run(3, std::atoi(argv[2]));
    // Pictures are drawn with QPainter (demo data, QR codes); no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tessara-data-server"));

    const auto parsed = CommandLine::parse(QCoreApplication::arguments());
    if (const QString* problem = std::get_if<QString>(&parsed)) {
        std::fprintf(stderr, "tessara-data-server: %s\n\n%s", qPrintable(*problem), qPrintable(CommandLine::usage()));
        return 2;
    }
    const ServerOptions& options = std::get<ServerOptions>(parsed);
    if (options.command != ServerOptions::Command::Serve)
        return DemoControl::run(options);

    raiseDescriptorLimit();
    MappedFileGuard::install();
    const StopSignals stopSignals;
    ServerApp server(options);
    QString error;
    if (!server.start(&error)) {
        std::fprintf(stderr, "tessara-data-server: %s\n", qPrintable(error));
        return 1;
    }
    // Test harnesses read the port from this first line.
    std::printf("tessara-data-server listening on %s\n", qPrintable(server.listeningUrl()));
    std::fflush(stdout);
    return app.exec();
}
