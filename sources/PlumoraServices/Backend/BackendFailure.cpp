#include "PlumoraServices/Backend/BackendFailure.h"

#include "PlumoraServices/Backend/RealtimeChannel.h"

namespace plumora::BackendFailure {

std::optional<BackendError> backendError(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const BackendError& backend) {
        return backend;
    } catch (...) {
    }
    return std::nullopt;
}

QString serverText(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const BackendError& backend) {
        return (backend.code() + u' ' + backend.serverMessage()).toLower();
    } catch (const RealtimeError& realtime) {
        return realtime.reason().toLower();
    } catch (...) {
    }
    return {};
}

bool namesMissingRelation(const QString& text, const QStringList& names)
{
    bool named = false;
    for (const QString& name : names)
        named = named || text.contains(name);
    const bool relationMissing =
        text.contains(QLatin1String("relation")) && text.contains(QLatin1String("does not exist"));
    const bool tableNotCached = text.contains(QLatin1String("schema cache")) &&
                                text.contains(QLatin1String("could not find the table"));
    return named && (relationMissing || tableNotCached);
}

bool namesMissingFunction(const QString& text, const QString& function)
{
    if (!text.contains(function))
        return false;
    const bool functionMissing =
        text.contains(QLatin1String("function")) && text.contains(QLatin1String("does not exist"));
    const bool notCached = text.contains(QLatin1String("schema cache")) &&
                           text.contains(QLatin1String("could not find the function"));
    return functionMissing || notCached;
}

bool isSchemaMissing(std::exception_ptr error)
{
    const QString text = serverText(error);
    const bool wordsSayMissing =
        (text.contains(QLatin1String("relation")) || text.contains(QLatin1String("function"))) &&
        text.contains(QLatin1String("does not exist"));
    const std::optional<BackendError> backend = backendError(error);
    return wordsSayMissing || (backend && (backend->code() == QLatin1String("PGRST205") ||
                                           backend->code() == QLatin1String("PGRST202")));
}

bool isTimeout(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const BackendError& backend) {
        return backend.kind() == BackendErrorKind::timedOut;
    } catch (const RealtimeError& realtime) {
        return realtime.kind() == RealtimeError::Kind::timedOut;
    } catch (...) {
    }
    return false;
}

bool isPermissionRefusal(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const BackendError& backend) {
        if (backend.kind() == BackendErrorKind::forbidden || backend.code() == QLatin1String("42501"))
            return true;
    } catch (const RealtimeError& realtime) {
        if (realtime.kind() != RealtimeError::Kind::joinRefused)
            return false;
    } catch (...) {
        return false;
    }
    const QString text = serverText(error);
    return text.contains(QLatin1String("row-level security policy")) ||
           text.contains(QLatin1String("permission denied"));
}

bool isNetworkUnavailable(std::exception_ptr error)
{
    const std::optional<BackendError> backend = backendError(error);
    return backend && backend->kind() == BackendErrorKind::network;
}

} // namespace plumora::BackendFailure
