#include "PlumoraApp/Account/AccountConfiguration.h"

#include "PlumoraServices/Configuration/PlumoraRuntimeConfig.h"

namespace plumora {

std::optional<AccountFixtureLogin>
AccountFixtureLogin::fromEnvironment(const QProcessEnvironment& environment)
{
    const auto value = [&](const char* suffix) {
        return environment.value(QStringLiteral("PLUMORA_AUTOMATION_FIXTURE_") + QLatin1String(suffix));
    };
    AccountFixtureLogin fixture{.login = value("LOGIN"), .password = value("PASSWORD")};
    if (fixture.login.isEmpty() || fixture.password.isEmpty())
        return std::nullopt;
    fixture.userID = value("USER_ID");
    if (fixture.userID.isEmpty())
        fixture.userID = QStringLiteral("00000000-0000-4000-8000-00000000F1C5");
    fixture.email = value("EMAIL");
    if (fixture.email.isEmpty())
        fixture.email = fixture.login;
    fixture.displayName = value("DISPLAY_NAME");
    if (fixture.displayName.isEmpty())
        fixture.displayName = QStringLiteral("Fixture");
    fixture.handleName = value("HANDLE");
    if (fixture.handleName.isEmpty())
        fixture.handleName = QStringLiteral("fixture");
    return fixture;
}

AccountConfiguration AccountConfiguration::from(const PlumoraRuntimeConfig& config,
                                                const QProcessEnvironment& environment,
                                                const BackendChoice& backend)
{
    AccountConfiguration configuration;
    if (config.supabaseRedirectURL && config.supabaseRedirectURL->isValid())
        configuration.authRedirectURL = *config.supabaseRedirectURL;
    configuration.web3AuthEnabled = config.web3AuthEnabled.value_or(false);
    if (config.web3LinkURL && !config.web3LinkURL->isEmpty())
        configuration.web3LinkURL = config.web3LinkURL;
    configuration.fixtureLogin = AccountFixtureLogin::fromEnvironment(environment);
    configuration.localBackend = backend.isLocal();
    if (!backend.unavailableReason.isEmpty())
        configuration.backendUnavailableReason = backend.unavailableReason;
    return configuration;
}

} // namespace plumora
