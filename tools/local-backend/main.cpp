// Serves the local backend by itself until stopped:
//   fablewisp-local-backend [--port 54321] [--database <file> | --in-memory]
// and prints, for the developer's own terminal,
//   SUPABASE_URL=http://127.0.0.1:<port>
//   SUPABASE_PUBLISHABLE_KEY=<the install's key>
// which the program takes from its environment instead of starting a backend of its own. It reads
// the program's runtime configuration (environment, the user's runtime-config.json, the bundled
// one; "--runtime local|bundled" as the program takes it) and secret store as the embedded backend
// does, so it serves the same chat model and voice.

#include "StandaloneLocalBackend.h"

#include "PlumoraAppSupport/AppPaths.h"
#include "PlumoraAppSupport/RealClock.h"
#include "PlumoraLocalBackend/CryptoLibraryLifetime.h"
#include "PlumoraLocalBackend/LocalBackendStore.h"
#include "PlumoraLocalBackend/Secrets/LocalBackendSecrets.h"
#include "PlumoraPlatformKit/SecretStore/DesktopSecretStore.h"
#include "PlumoraPlatformKit/Speech/DesktopSpeechRecognitionEngine.h"
#include "PlumoraServices/Configuration/PlumoraAppConfiguration.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QNetworkAccessManager>

#include <qcoro/qcorotask.h>

#include <cstdio>

int main(int argc, char** argv)
{
    // Its pool threads may still be winding down after hashing passwords as this returns.
    if (!plumora::keepCryptoLibraryUntilProcessEnd()) {
        std::fprintf(stderr, "fablewisp-local-backend: the crypto library did not start\n");
        return 1;
    }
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
    const QCommandLineOption runtimeOption(
        QStringLiteral("runtime"), QStringLiteral("The runtime configuration source: local or bundled."),
        QStringLiteral("source"));
    parser.addOptions({portOption, databaseOption, inMemoryOption, runtimeOption});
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
    const plumora::PlumoraAppConfiguration configuration = plumora::PlumoraAppConfiguration::load(
        QProcessEnvironment::systemEnvironment(), QCoreApplication::arguments(), paths,
        plumora::PlumoraApplicationBundle::main());
    const plumora::LocalBackendEngineKeys engineKeys =
        QCoro::waitFor(plumora::readLocalBackendEngineKeys(configuration.runtimeConfig, secretStore));

    QString databasePath;
    if (!parser.isSet(inMemoryOption))
        databasePath = parser.isSet(databaseOption) ? parser.value(databaseOption)
                                                    : plumora::defaultLocalBackendDatabasePath(paths);

    plumora::RealClock clock;
    QNetworkAccessManager network;
    const std::unique_ptr<plumora::SpeechRecognitionEngine> speechRecognition =
        plumora::makeDesktopSpeechRecognitionEngine();
    std::unique_ptr<plumora::StandaloneLocalBackend> backend;
    try {
        backend = std::make_unique<plumora::StandaloneLocalBackend>(plumora::StandaloneLocalBackend::Parts{
            .clock = clock,
            .network = network,
            .speechRecognition = *speechRecognition,
            .configuration = configuration.runtimeConfig,
            .engineKeys = engineKeys,
            .keys = {secrets.apiKey, secrets.jwtSecret},
            .databasePath = databasePath,
            .chatModelDiscovery = plumora::LocalChatModelSettings::usualLocalServers()});
    } catch (const plumora::LocalStoreError& error) {
        std::fprintf(stderr, "fablewisp-local-backend: %s\n", error.what());
        return 1;
    }
    if (!backend->listen(quint16(port))) {
        std::fprintf(stderr, "fablewisp-local-backend: cannot listen on 127.0.0.1 port %u\n", port);
        return 1;
    }

    std::printf("SUPABASE_URL=%s\n", qPrintable(backend->server().baseUrl().toString()));
    std::printf("SUPABASE_PUBLISHABLE_KEY=%s\n", secrets.apiKey.constData());
    if (databasePath.isEmpty())
        std::printf("# in memory: everything ends with this program\n");
    else
        std::printf("# database: %s\n", qPrintable(databasePath));
    std::fflush(stdout);
    return application.exec();
}
