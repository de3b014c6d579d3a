#include "PlumoraLocalBackend/LocalBackendCatalog.h"

#include "PlumoraLocalBackend/Functions/Chat/LocalChatFunction.h"
#include "PlumoraLocalBackend/Functions/LocalFunctions.h"
#include "PlumoraLocalBackend/Functions/LocalMemoryFunction.h"
#include "PlumoraLocalBackend/Functions/LocalSummarizeFunction.h"
#include "PlumoraLocalBackend/Functions/LocalUnavailableFunctions.h"
#include "PlumoraLocalBackend/Functions/Speech/LocalSpeechFunction.h"
#include "PlumoraLocalBackend/LocalBackend.h"
#include "PlumoraLocalBackend/Storage/LocalStorageService.h"

namespace plumora {

namespace {

// The buckets the profile (avatars) and feedback (attachments) clients write to.
void installBuckets(LocalBackend& backend)
{
    backend.storage().addBucket(QStringLiteral("avatars"), true);
    backend.storage().addBucket(QStringLiteral("feedback-attachments"), false, true);
}

// The functions that answer at once; the chat and speech functions are installed apart.
void installSmallFunctions(LocalBackend& backend)
{
    LocalFunctions& functions = backend.functions();
    functions.addFunction(QStringLiteral("ai-summarize"), localSummarizeFunction());
    functions.addFunction(QStringLiteral("memory/store"),
                          localMemoryStoreFunction(backend.store(), backend.clock()));
    functions.addFunction(QStringLiteral("composio"), localIntegrationsFunction());
    functions.addFunction(QStringLiteral("llm-proxy"), localAgentModelProxyFunction());
}

// "ai-chat": the chat model on this machine. The function is the backend's child, so it
// outlives the functions area that calls it.
void installChatFunction(LocalBackend& backend)
{
    auto* function =
        new LocalChatFunction(backend.options().chatModel, backend.clock(), backend.network(), &backend);
    backend.functions().addFunction(QString::fromLatin1(LocalChatFunction::name),
                                    [function](LocalRequest request, LocalCaller caller) {
                                        return function->handle(std::move(request), std::move(caller));
                                    });
}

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
    installBuckets(backend);
    installSmallFunctions(backend);
    installChatFunction(backend);
    installSpeechFunction(backend);
}

} // namespace plumora
