#pragma once

#include "PlumoraApp/ShellHosts/BackendChoice.h"

#include <QProcessEnvironment>
#include <QStringList>

namespace plumora {

class AppPaths;
class BackendClientFactory;
class Clock;
class CompanionSpeechSynthesis;
class OverlayHost;
struct PlatformServices;
struct PlumoraAppConfiguration;
class PlumoraDiagnosticsStore;
class PlumoraSecretStore;
class PlumoraUpdater;
class PostHogAnalyticsService;
class RandomSource;
class SentryService;
class UserDefaults;

// Everything the model is built from. `main` builds these once and keeps them alive longer than
// the model, so a task still stopping while the model goes holds live references; tests pass
// the Sim platform, a VirtualClock and doubles. Pointers are optional: a missing service skips
// the steps that use it.
struct AppModelEnvironment
{
    Clock& clock;
    RandomSource& random;
    const AppPaths& paths;
    UserDefaults& defaults;
    PlatformServices& platform;
    // The runtime configuration and feature flags resolved once at start-up.
    const PlumoraAppConfiguration& configuration;
    // The desktop overlay the parts drive: the relay the shell's overlay joins once it exists.
    OverlayHost& overlay;
    QProcessEnvironment processEnvironment = QProcessEnvironment::systemEnvironment();
    QStringList arguments;
    PlumoraDiagnosticsStore* diagnostics = nullptr;
    SentryService* errorReporting = nullptr;
    PostHogAnalyticsService* analytics = nullptr;
    PlumoraUpdater* updater = nullptr;
    // Makes each backend adapter's client; none until the backend clients exist.
    BackendClientFactory* backendClients = nullptr;
    // The secret store under the chat history's own service; without it the local chat history
    // and the sealed conversation summary stay unavailable.
    PlumoraSecretStore* chatHistorySecrets = nullptr;
    // The backend start-up chose: the sign-in page tells a local or missing one apart.
    BackendChoice backend;
    // Speaks the companion's replies in place of the speech service's synthesis (a test's
    // recorded replies); none: the service's.
    CompanionSpeechSynthesis* speechSynthesis = nullptr;
};

} // namespace plumora
