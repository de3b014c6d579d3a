#pragma once

#include "PlumoraLocalBackend/LocalBackendArea.h"

#include <functional>

namespace plumora {

class LocalBackend;

// "/functions/v1/<name>": the functions the clients call, each a handler that may answer at
// once or stream its body.
class LocalFunctions : public LocalBackendArea
{
public:
    using Handler = std::function<QCoro::Task<LocalReply>(LocalRequest request, LocalCaller caller)>;

    explicit LocalFunctions(LocalBackend& backend);
    ~LocalFunctions() override;

    QCoro::Task<LocalReply> handle(LocalRequest request, LocalCaller caller) override;

    // Names may hold a slash ("memory/store").
    void addFunction(const QString& name, Handler handler);

private:
    LocalBackend& m_backend;
};

} // namespace plumora
