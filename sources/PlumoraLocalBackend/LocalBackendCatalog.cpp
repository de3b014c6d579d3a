#include "PlumoraLocalBackend/LocalBackendCatalog.h"

#include "PlumoraLocalBackend/Functions/LocalFunctions.h"
#include "PlumoraLocalBackend/Functions/Speech/LocalSpeechFunction.h"
#include "PlumoraLocalBackend/LocalBackend.h"

namespace plumora {

namespace {

void installSpeechFunction(LocalBackend& backend)
{
    auto speech =
        std::make_shared<LocalSpeechFunction>(backend.options().speech, backend.clock(), backend.network());
    backend.functions().addFunction(
        QStringLiteral("ai-tts"), [speech](LocalRequest request, LocalCaller caller) {
            return LocalSpeechFunction::answer(speech, std::move(request), std::move(caller));
        });
}

} // namespace

void installLocalBackendCatalog(LocalBackend& backend)
{
    installSpeechFunction(backend);
}

} // namespace plumora
