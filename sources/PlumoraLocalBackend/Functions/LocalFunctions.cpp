#include "PlumoraLocalBackend/Functions/LocalFunctions.h"

#include <QLoggingCategory>

namespace plumora {

namespace {

Q_LOGGING_CATEGORY(lcLocalFunctions, "com.plumora.localbackend.functions")

const QString functionsPrefix = QStringLiteral("/functions/v1/");

} // namespace

LocalFunctions::LocalFunctions(LocalBackend& backend) : m_backend(backend) {}

LocalFunctions::~LocalFunctions() = default;

QCoro::Task<LocalReply> LocalFunctions::handle(LocalRequest request, LocalCaller caller)
{
    const QString name =
        request.path.startsWith(functionsPrefix) ? request.path.mid(functionsPrefix.size()) : QString();
    const auto found = m_handlers.find(name);
    if (found == m_handlers.end())
        co_return LocalReply::json({{"code", "NOT_FOUND"}, {"message", "Requested function was not found"}},
                                   404);
    // A copy: the handler runs on while others may be added.
    const Handler handler = found->second;
    try {
        co_return co_await handler(std::move(request), std::move(caller));
    } catch (const std::exception& error) {
        qCWarning(lcLocalFunctions) << "the function" << name << "failed:" << error.what();
    } catch (...) {
        qCWarning(lcLocalFunctions) << "the function" << name << "failed";
    }
    co_return LocalReply::json(
        {{"code", "WORKER_ERROR"}, {"message", "Function exited due to an error (please check logs)"}}, 500);
}

void LocalFunctions::addFunction(const QString& name, Handler handler)
{
    m_handlers[name] = std::move(handler);
}

LocalReply LocalFunctions::failure(int status, const char* code, const QString& message)
{
    return LocalReply::json({{"error", code}, {"message", message}}, status);
}

std::optional<LocalReply> LocalFunctions::refuseAnonymous(const LocalCaller& caller)
{
    if (caller.isSignedIn())
        return std::nullopt;
    return failure(401, "not_signed_in", QStringLiteral("Sign in to use this function."));
}

} // namespace plumora
