#include "PlumoraApp/Shell/BackendStartupSteps.h"

#include "PlumoraLocalBackend/Secrets/LocalBackendSecrets.h"
#include "PlumoraLocalBackend/Server/LocalInstallPort.h"
#include "PlumoraPlatformKit/Speech/DesktopSpeechRecognitionEngine.h"

namespace plumora {

LocalBackendKeyLoading::~LocalBackendKeyLoading() = default;

LocalBackendListening::~LocalBackendListening() = default;

SpeechRecognitionEngineFactory::~SpeechRecognitionEngineFactory() = default;

QCoro::Task<LocalBackendKeys> InstallKeyLoading::loadKeys(PlumoraSecretStore& secrets, QString folder)
{
    const LocalBackendSecrets kept = co_await LocalBackendSecrets::loadOrCreate(secrets, std::move(folder));
    co_return LocalBackendKeys{kept.apiKey, kept.jwtSecret};
}

bool InstallPortListening::listen(LocalBackendServer& server, const QString& folder)
{
    return listenOnInstallPort(server, folder);
}

std::unique_ptr<SpeechRecognitionEngine> DesktopSpeechRecognitionEngineFactory::makeSpeechRecognitionEngine()
{
    return makeDesktopSpeechRecognitionEngine();
}

} // namespace plumora
