#include "PlumoraServices/Configuration/PlumoraAppConfiguration.h"

#include "PlumoraAppSupport/AppPaths.h"
#include "PlumoraServices/Configuration/ConfigurationLogging.h"

#include <QFileInfo>

namespace plumora {

PlumoraAppConfiguration PlumoraAppConfiguration::load(const QProcessEnvironment& environment,
                                                      const QStringList& arguments, const AppPaths& paths,
                                                      const PlumoraApplicationBundle& bundle)
{
    auto loaded =
        PlumoraRuntimeConfig::loadReportingProblems(environment, arguments, paths, std::nullopt, bundle);
    // The file's name only: logs never carry the home folder's name.
    for (const IoError& problem : loaded.problems)
        qCWarning(lcConfiguration).noquote()
            << "configuration file not used:" << QFileInfo(problem.path()).fileName() << "-"
            << problem.what();
    PlumoraAppConfiguration configuration;
    configuration.featureFlags = PlumoraFeatureFlags::resolve(loaded.config, environment);
    configuration.runtimeConfig = std::move(loaded.config);
    return configuration;
}

QCoro::Task<PlumoraLegacySecretMigrationResult> moveLegacySecretsAtStartUp(QStringList arguments,
                                                                           const AppPaths& paths,
                                                                           PlumoraApplicationBundle bundle,
                                                                           PlumoraSecretStore& store)
{
    using Outcome = PlumoraLegacySecretMigrationOutcome;
    const auto location = PlumoraRuntimeConfig::fileURL(paths);
    if (PlumoraRuntimeConfig::runtimeSource(arguments, bundle) != QLatin1String("local") || !location)
        co_return PlumoraLegacySecretMigrationResult{};

    PlumoraLegacySecretMigrationResult result = co_await migrateLegacySecretsIfNeeded(*location, store);
    switch (result.outcome) {
    case Outcome::nothingToMove:
        break;
    case Outcome::moved:
        qCInfo(lcConfiguration) << "moved the voice key from the configuration file into the secret store";
        break;
    case Outcome::keptStoredKey:
        qCInfo(lcConfiguration)
            << "the secret store already holds a voice key; dropped the configuration file's copy";
        break;
    case Outcome::storeRefused:
        qCWarning(lcConfiguration)
            << "the secret store did not take the voice key; it stays in the configuration file";
        break;
    case Outcome::fileNotRewritten:
        qCWarning(lcConfiguration).noquote()
            << "the voice key is in the secret store, but the configuration file could not be rewritten:"
            << (result.writeProblem ? QString::fromStdString(result.writeProblem->what()) : QString());
        break;
    }
    co_return result;
}

} // namespace plumora
