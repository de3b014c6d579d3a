#pragma once

#include "PlumoraApp/ShellHosts/BackendChoice.h"

#include <QProcessEnvironment>
#include <QString>
#include <QUrl>

#include <optional>

namespace plumora {

struct PlumoraRuntimeConfig;

// A local account that signs in without the backend, for automation runs and tests only: it is
// read from automation variables of the environment, never from the user's configuration file.
struct AccountFixtureLogin
{
    QString login;
    QString password;
    QString userID;
    QString email;
    QString displayName;
    QString handleName;

    // The fixture named by "PLUMORA_AUTOMATION_FIXTURE_LOGIN" and
    // "PLUMORA_AUTOMATION_FIXTURE_PASSWORD" (both non-empty), with the optional
    // "..._USER_ID", "..._EMAIL", "..._DISPLAY_NAME" and "..._HANDLE" beside them.
    static std::optional<AccountFixtureLogin> fromEnvironment(const QProcessEnvironment& environment);
};

// The account part's fixed settings, taken once from the runtime configuration at start.
struct AccountConfiguration
{
    // Where sign-in callbacks return ("fablewisp://auth-callback" by default).
    QUrl authRedirectURL = QUrl(QStringLiteral("fablewisp://auth-callback"));
    bool web3AuthEnabled = false;
    // The hosted wallet bridge page; none disables wallet sign-in.
    std::optional<QUrl> web3LinkURL;
    std::optional<AccountFixtureLogin> fixtureLogin;
    // The backend runs on this machine: it has no provider sign-in, only e-mail and password.
    bool localBackend = false;
    // Why no backend runs, in the words the sign-in page shows; none when one runs or the
    // configuration simply names none.
    std::optional<QString> backendUnavailableReason;

    static AccountConfiguration from(const PlumoraRuntimeConfig& config,
                                     const QProcessEnvironment& environment,
                                     const BackendChoice& backend = {});
};

} // namespace plumora
