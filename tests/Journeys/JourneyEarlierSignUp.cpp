// The account a person made on an earlier launch, made in the journey's home before the program
// starts: the install's keys where the program keeps them, the account in the local backend's
// database (signed up through the program's own profile service, over the backend's loopback
// transport) and the session in the desktop's keychain, as the program leaves them when it quits.
// The program's next launch restores that session, as any returning person's does.
//
//   journey_earlier_sign_up <e-mail> <password> <display name>
//
// Run in the journey desktop's environment (its home, its session bus and keyring); prints the
// account's id.

#include "PlumoraAppSupport/AppPaths.h"
#include "PlumoraAppSupport/RealClock.h"
#include "PlumoraAppSupport/Task.h"
#include "PlumoraLocalBackend/CryptoLibraryLifetime.h"
#include "PlumoraLocalBackend/LocalBackend.h"
#include "PlumoraLocalBackend/Secrets/LocalBackendSecrets.h"
#include "PlumoraLocalBackend/Server/LocalBackendServer.h"
#include "PlumoraLocalBackend/Server/LocalInstallPort.h"
#include "PlumoraPlatformKit/SecretStore/DesktopSecretStore.h"
#include "PlumoraPlatformKit/SecretStore/SecretStoreFallback.h"
#include "PlumoraServices/Backend/BackendSession.h"
#include "PlumoraServices/Backend/BackendSessionKeychainStorage.h"
#include "PlumoraServices/Backend/PlumoraSupabaseClientFactory.h"
#include "PlumoraServices/Backend/PlumoraSupabaseSessionStorage.h"
#include "PlumoraServices/Backend/SupabaseProfileService.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QNetworkAccessManager>

#include <qcoro/qcorosignal.h>
#include <qcoro/qcorotask.h>

#include <cstdio>
#include <exception>

namespace {

using namespace plumora;

struct Account
{
    QString email;
    QString password;
    QString displayName;
};

QCoro::Task<QString> signUp(TaskContext context, const QUrl& backend, const QString& key,
                            const Account& account, const AppPaths& paths, Clock& clock,
                            QNetworkAccessManager& network, const SecretProfile& profile,
                            std::shared_ptr<SecretStoreFallback> fallback)
{
    PlumoraSupabaseClientFactory clients(
        BackendConfiguration{.endpoint = BackendEndpoint{.baseUrl = backend, .publishableKey = key},
                             .redirectUrl = QUrl(QStringLiteral("fablewisp://auth-callback"))},
        network, clock);
    std::unique_ptr<BackendSessionStorage> storage = PlumoraSupabaseSessionStorage::make(
        PlumoraSupabaseSessionStorageMode::keychain, paths.applicationSupport(),
        std::make_unique<DesktopSecretStore>(PlumoraSupabaseSessionStorage::keychainServiceName(), profile,
                                             std::move(fallback)),
        clock);
    auto* keychain = dynamic_cast<BackendSessionKeychainStorage*>(storage.get());
    clients.useSessionStorage(std::move(storage));
    co_await clients.restoreSession();

    SupabaseProfileService profiles(
        clients.makeClient(BackendAdapter::profile, SupabaseProfileService::operationTimeout), clock);
    co_await profiles.signUp(context, account.email, account.password, account.displayName, std::nullopt);
    // The program reads the session back on its next launch: the keychain must hold it first.
    if (keychain && keychain->isWriting())
        co_await qCoro(keychain, &BackendSessionKeychainStorage::writesSettled);
    const std::optional<BackendSessionTokens>& tokens = clients.session()->tokens();
    co_return tokens ? tokens->userId() : QString();
}

} // namespace

int main(int argc, char** argv)
{
    // The sign-up hashes the password on a pool thread, which may still be winding down as this
    // returns.
    if (!keepCryptoLibraryUntilProcessEnd()) {
        std::fprintf(stderr, "journey_earlier_sign_up: the crypto library did not start\n");
        return 1;
    }
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 4) {
        std::fprintf(stderr, "usage: journey_earlier_sign_up <e-mail> <password> <display name>\n");
        return 2;
    }
    const Account account{arguments.at(1), arguments.at(2), arguments.at(3)};

    const AppPaths paths = AppPaths::fromEnvironment();
    RealClock clock;
    QNetworkAccessManager network;
    // The keys and the port the program finds at its start, made the way it makes them: in the
    // keyring items of this home's profile.
    const SecretProfile profile = SecretProfile::forThisLogin(paths.applicationSupport());
    auto fallback =
        std::make_shared<SecretStoreFallback>(paths.applicationSupport(), QDBusConnection::sessionBus());
    DesktopSecretStore installSecrets(QString::fromLatin1(DesktopSecretStore::defaultServiceName), profile,
                                      fallback);
    const LocalBackendSecrets secrets =
        QCoro::waitFor(LocalBackendSecrets::loadOrCreate(installSecrets, paths.applicationSupport()));
    LocalBackendOptions options;
    options.apiKey = secrets.apiKey;
    options.jwtSecret = secrets.jwtSecret;
    options.databasePath = defaultLocalBackendDatabasePath(paths);
    try {
        LocalBackend backend(options, clock, network);
        LocalBackendServer server(backend);
        if (!listenOnInstallPort(server, paths.applicationSupport())) {
            std::fprintf(stderr, "journey_earlier_sign_up: the local backend cannot listen\n");
            return 1;
        }
        QString userID;
        std::exception_ptr failure;
        const TaskHandle task = startTask(
            clock, nullptr, QStringLiteral("earlier sign-up"), [&](TaskContext context) -> QCoro::Task<> {
                try {
                    userID = co_await signUp(context, server.baseUrl(), QString::fromLatin1(secrets.apiKey),
                                             account, paths, clock, network, profile, fallback);
                } catch (...) {
                    failure = std::current_exception();
                }
                QCoreApplication::quit();
            });
        if (!task.isFinished())
            application.exec();
        if (failure)
            std::rethrow_exception(failure);
        if (userID.isEmpty()) {
            std::fprintf(stderr, "journey_earlier_sign_up: the sign-up opened no session\n");
            return 1;
        }
        std::printf("%s\n", qPrintable(userID));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "journey_earlier_sign_up: %s\n", error.what());
        return 1;
    }
    return 0;
}
