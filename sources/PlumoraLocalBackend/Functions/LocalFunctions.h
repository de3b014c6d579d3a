#pragma once

#include "PlumoraLocalBackend/LocalBackendArea.h"

#include <QString>

#include <functional>
#include <map>
#include <optional>

namespace plumora {

class LocalBackend;

// "/functions/v1/<name>": the functions the clients call, each a handler that may answer at
// once or stream its body. An unknown name answers 404 and a handler that throws a 500, both
// in the functions service's form {"code", "message"}, with nothing of the failure's inside.
// Which functions need a signed-in caller each handler decides (refuseAnonymous). Main thread.
class LocalFunctions : public LocalBackendArea
{
public:
    using Handler = std::function<QCoro::Task<LocalReply>(LocalRequest request, LocalCaller caller)>;

    explicit LocalFunctions(LocalBackend& backend);
    ~LocalFunctions() override;

    QCoro::Task<LocalReply> handle(LocalRequest request, LocalCaller caller) override;

    // Names may hold a slash ("memory/store"). A second handler of the same name replaces the first.
    void addFunction(const QString& name, Handler handler);

    // A function's own refusal: {"error": code, "message": message}, the form our clients read
    // a function's reason from.
    static LocalReply failure(int status, const char* code, const QString& message);
    // The 401 for a caller who is not signed in; none for a signed-in one.
    static std::optional<LocalReply> refuseAnonymous(const LocalCaller& caller);

private:
    LocalBackend& m_backend;
    std::map<QString, Handler> m_handlers;
};

} // namespace plumora
