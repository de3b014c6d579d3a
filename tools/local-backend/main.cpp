// Serves the local backend by itself until stopped:
//   fablewisp-local-backend [--port 54321] [--database <file> | --in-memory]
// and prints, for the developer's own terminal,
//   SUPABASE_URL=http://127.0.0.1:<port>
//   SUPABASE_PUBLISHABLE_KEY=<the install's key>
// which the program takes from its environment instead of starting a backend of its own.

#include "PlumoraAppSupport/AppPaths.h"
#include "PlumoraAppSupport/RealClock.h"
#include "PlumoraLocalBackend/LocalBackend.h"
#include "PlumoraLocalBackend/LocalBackendStore.h"
#include "PlumoraLocalBackend/Secrets/LocalBackendSecrets.h"
#include "PlumoraLocalBackend/Server/LocalBackendServer.h"
#include "PlumoraPlatformKit/SecretStore/DesktopSecretStore.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QNetworkAccessManager>

#include <qcoro/qcorotask.h>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("fablewisp-local-backend"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Serves the local backend on 127.0.0.1 until stopped."));
    parser.addHelpOption();
    const QCommandLineOption portOption(QStringLiteral("port"),
                                        QStringLiteral("The port (default: a free one)."),
                                        QStringLiteral("port"), QStringLiteral("0"));
    const QCommandLineOption databaseOption(
        QStringLiteral("database"),
        QStringLiteral("The database file (default: the application-support one)."), QStringLiteral("path"));
    const QCommandLineOption inMemoryOption(
        QStringLiteral("in-memory"),
        QStringLiteral("Keep everything in memory, gone when the program ends."));
    parser.addOptions({portOption, databaseOption, inMemoryOption});
    parser.process(application);

    bool portIsNumber = false;
    const uint port = parser.value(portOption).toUInt(&portIsNumber);
    if (!portIsNumber || port > 65535 || (parser.isSet(databaseOption) && parser.isSet(inMemoryOption))) {
        std::fprintf(stderr, "%s\n", qPrintable(parser.helpText()));
        return 2;
    }

    const plumora::AppPaths paths = plumora::AppPaths::fromEnvironment();
    plumora::DesktopSecretStore secretStore;
    const plumora::LocalBackendSecrets secrets =
        QCoro::waitFor(plumora::LocalBackendSecrets::loadOrCreate(secretStore, paths.applicationSupport()));

    plumora::LocalBackendOptions options;
    options.apiKey = secrets.apiKey;
    options.jwtSecret = secrets.jwtSecret;
    options.chatModel.discoveryUrls = plumora::LocalChatModelSettings::usualLocalServers();
    if (!parser.isSet(inMemoryOption))
        options.databasePath = parser.isSet(databaseOption) ? parser.value(databaseOption)
                                                            : plumora::defaultLocalBackendDatabasePath(paths);

    plumora::RealClock clock;
    QNetworkAccessManager network;
    std::unique_ptr<plumora::LocalBackend> backend;
    try {
        backend = std::make_unique<plumora::LocalBackend>(options, clock, network);
    } catch (const plumora::LocalStoreError& error) {
        std::fprintf(stderr, "fablewisp-local-backend: %s\n", error.what());
        return 1;
    }
    plumora::LocalBackendServer server(*backend);
    if (!server.start(quint16(port))) {
        std::fprintf(stderr, "fablewisp-local-backend: cannot listen on 127.0.0.1 port %u\n", port);
        return 1;
    }

    std::printf("SUPABASE_URL=%s\n", qPrintable(server.baseUrl().toString()));
    std::printf("SUPABASE_PUBLISHABLE_KEY=%s\n", secrets.apiKey.constData());
    if (options.databasePath.isEmpty())
        std::printf("# in memory: everything ends with this program\n");
    else
        std::printf("# database: %s\n", qPrintable(options.databasePath));
    std::fflush(stdout);
    return application.exec();
}
