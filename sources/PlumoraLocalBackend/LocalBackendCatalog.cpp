#include "PlumoraLocalBackend/LocalBackendCatalog.h"

#include "PlumoraLocalBackend/Functions/Chat/LocalChatFunction.h"
#include "PlumoraLocalBackend/Functions/LocalFunctions.h"
#include "PlumoraLocalBackend/LocalBackend.h"

namespace plumora {

namespace {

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

} // namespace

void installLocalBackendCatalog(LocalBackend& backend)
{
    installChatFunction(backend);
}

} // namespace plumora
