#pragma once

#include "PlumoraServices/Configuration/PlumoraFeatureFlags.h"
#include "PlumoraServices/Configuration/PlumoraLegacySecretMigration.h"
#include "PlumoraServices/Configuration/PlumoraRuntimeConfig.h"

#include <QProcessEnvironment>
#include <QStringList>

namespace plumora {

class AppPaths;
class PlumoraSecretStore;

// The configuration start-up resolved, kept for the parts built after it (error reporting,
// analytics, the model), so that they read one consistent record. A default-built one has no
// configured values and the built-in feature defaults.
struct PlumoraAppConfiguration
{
    PlumoraRuntimeConfig runtimeConfig;
    PlumoraFeatureFlags featureFlags;

    // Loads the configuration and resolves the flags; a configuration file that cannot be used
    // is reported in the log (its path and why, never its values) and counts as absent.
    static PlumoraAppConfiguration load(const QProcessEnvironment& environment, const QStringList& arguments,
                                        const AppPaths& paths, const PlumoraApplicationBundle& bundle);
};

// The start-up step that moves a key the user's file still holds into the secret store, when
// the user's file is in use (runtime source "local"). Logs what it did, never the key.
QCoro::Task<PlumoraLegacySecretMigrationResult> moveLegacySecretsAtStartUp(QStringList arguments,
                                                                           const AppPaths& paths,
                                                                           PlumoraApplicationBundle bundle,
                                                                           PlumoraSecretStore& store);

} // namespace plumora
