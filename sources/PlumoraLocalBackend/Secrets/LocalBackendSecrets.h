#pragma once

#include <QByteArray>
#include <QString>

#include <qcoro/qcorotask.h>

namespace plumora {

class AppPaths;
class PlumoraSecretStore;

// The install's own secrets: the key every request must carry and the secret that signs access
// tokens. Made once from OpenSSL's random source and kept in the secret store; on a desktop
// without a reachable store, in a file only this user can read. Never logged.
struct LocalBackendSecrets
{
    static constexpr auto apiKeyAccount = "local-backend-api-key";
    static constexpr auto jwtSecretAccount = "local-backend-jwt-secret";
    // The file in `fallbackFolder` that holds them when the store cannot.
    static constexpr auto fallbackFileName = "local-backend-secrets.json";

    QByteArray apiKey;    // 32 random bytes, base64url text
    QByteArray jwtSecret; // 64 random bytes, base64url text

    // The stored secrets, or new ones stored where they will be found next time. An entry the
    // store has but cannot read now is never replaced: the file serves until it can.
    static QCoro::Task<LocalBackendSecrets> loadOrCreate(PlumoraSecretStore& store, QString fallbackFolder);
};

// The database in the application-support folder.
QString defaultLocalBackendDatabasePath(const AppPaths& paths);

} // namespace plumora
