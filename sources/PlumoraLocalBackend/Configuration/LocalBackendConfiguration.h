#pragma once

#include "PlumoraLocalBackend/LocalBackendOptions.h"
#include "PlumoraServices/Configuration/PlumoraRuntimeConfig.h"

#include <QByteArray>
#include <QString>

#include <qcoro/qcorotask.h>

namespace plumora {

class PlumoraSecretStore;

// The local backend's per-install keys: the key every request carries and the secret that signs
// its access tokens.
struct LocalBackendKeys
{
    QByteArray apiKey;
    QByteArray jwtSecret;
};

// The keys of the engines the local backend relays to, read for it from the secret store.
struct LocalBackendEngineKeys
{
    QString chatModel;
    QString voice;
};

// The chat model's key from the secret store; the voice vendor's set for this run (environment
// or the user's file) first, as for the speech client, else the secret store's.
QCoro::Task<LocalBackendEngineKeys> readLocalBackendEngineKeys(PlumoraRuntimeConfig config,
                                                               PlumoraSecretStore& secrets);

// The local backend's options from the configuration (the chat model, the voice vendor, the
// sign-in callback), its database and the keys read for it.
LocalBackendOptions localBackendOptionsFrom(const PlumoraRuntimeConfig& config, const QString& databasePath,
                                            const LocalBackendKeys& keys,
                                            const LocalBackendEngineKeys& engineKeys);

} // namespace plumora
