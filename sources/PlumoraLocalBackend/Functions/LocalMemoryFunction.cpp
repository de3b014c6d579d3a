#include "PlumoraLocalBackend/Functions/LocalMemoryFunction.h"

#include "PlumoraLocalBackend/Functions/LocalMemoryStore.h"

#include <optional>

namespace plumora {

namespace {

// The batch in `body`; none when it is not one.
std::optional<std::vector<LocalMemoryEntry>> batchOf(const Json& body, const QDateTime& now)
{
    try {
        requireObject(body);
        QDateTime eventTime = now;
        if (const std::optional<QString> text = readOptional<QString>(body, "eventTimeUtc")) {
            eventTime = QDateTime::fromString(*text, Qt::ISODateWithMs);
            if (!eventTime.isValid())
                return std::nullopt;
        }
        std::vector<LocalMemoryEntry> entries;
        for (const Json& message : readArray<Json>(body, "messages")) {
            requireObject(message);
            entries.push_back({readRequired<QString>(message, "role"),
                               readRequired<QString>(message, "content"), eventTime});
        }
        if (entries.empty())
            return std::nullopt;
        return entries;
    } catch (const DecodeError&) {
        return std::nullopt;
    }
}

} // namespace

LocalFunctions::Handler localMemoryStoreFunction(LocalBackendStore& store, Clock& clock)
{
    return [&store, &clock](LocalRequest request, LocalCaller caller) -> QCoro::Task<LocalReply> {
        if (std::optional<LocalReply> refusal = LocalFunctions::refuseAnonymous(caller))
            co_return std::move(*refusal);
        const Json body = request.jsonOrNull();
        const std::optional<std::vector<LocalMemoryEntry>> entries = batchOf(body, clock.now());
        if (!entries)
            co_return LocalFunctions::failure(
                400, "bad_request",
                QStringLiteral("Send messages, each with a role and content, and eventTimeUtc."));
        LocalMemoryStore(store).append(caller.userId, *entries, clock.now());
        co_return LocalReply::json({{"stored", entries->size()}});
    };
}

} // namespace plumora
