#include "PlumoraPlatformKit/Browser/BrowserCaptureRecords.h"

#include "PlumoraAppSupport/JsonRecord.h"

namespace plumora {

namespace BrowserAwarenessTransportStatuses {

QString debugLabel(BrowserAwarenessTransportStatus status)
{
    switch (status) {
    case BrowserAwarenessTransportStatus::skipped:
        return QStringLiteral("Skipped");
    case BrowserAwarenessTransportStatus::succeeded:
        return QStringLiteral("Success");
    case BrowserAwarenessTransportStatus::missing:
        return QStringLiteral("Missing");
    case BrowserAwarenessTransportStatus::failed:
        return QStringLiteral("Failed");
    }
    return {};
}

} // namespace BrowserAwarenessTransportStatuses

QString BrowserAwarenessTransportDiagnostic::debugSummary() const
{
    const QString label = BrowserAwarenessTransportStatuses::debugLabel(status);
    if (value && !value->isEmpty())
        return label + QStringLiteral(": ") + *value;
    if (detail && !detail->isEmpty())
        return label + QStringLiteral(": ") + *detail;
    return label;
}

PLUMORA_JSON_RECORD_INSTANTIATE(BrowserAwarenessTransportDiagnostic);

QString BrowserAwarenessCacheState::debugLabel() const
{
    struct Label
    {
        QString operator()(const None&) const { return QStringLiteral("No last-good cache"); }
        QString operator()(const StoredFreshSignal&) const
        {
            return QStringLiteral("Fresh live signal stored");
        }
        QString operator()(const ReusedLastGoodSignal& state) const
        {
            return QStringLiteral("Reused last-good signal after %1 miss(es)").arg(state.missCount);
        }
        QString operator()(const ClearedAfterMissThreshold& state) const
        {
            return QStringLiteral("Cleared stale signal after %1 miss(es)").arg(state.missCount);
        }
    };
    return std::visit(Label{}, m_value);
}

namespace {

constexpr const char* cacheCaseNames[] = {"none", "storedFreshSignal", "reusedLastGoodSignal",
                                          "clearedAfterMissThreshold"};

std::int64_t decodeMissCount(const Json& payload)
{
    requireObject(payload);
    const auto found = payload.find("missCount");
    if (found == payload.end() || found->is_null())
        throw JsonDecodeError("missCount", "missing member");
    try {
        return record::decode<std::int64_t>(*found);
    } catch (const JsonDecodeError& error) {
        throw error.within("missCount");
    }
}

} // namespace

void to_json(Json& json, const BrowserAwarenessCacheState& state)
{
    Json payload = Json::object();
    if (const auto* reused = std::get_if<BrowserAwarenessCacheState::ReusedLastGoodSignal>(&state.value()))
        payload["missCount"] = reused->missCount;
    else if (const auto* cleared =
                 std::get_if<BrowserAwarenessCacheState::ClearedAfterMissThreshold>(&state.value()))
        payload["missCount"] = cleared->missCount;
    json = Json::object();
    json[cacheCaseNames[state.value().index()]] = std::move(payload);
}

void from_json(const Json& json, BrowserAwarenessCacheState& state)
{
    requireObject(json);
    if (json.size() != 1)
        throw JsonDecodeError({}, "Invalid number of keys found, expected one.");
    const auto entry = json.begin();
    const std::string key = entry.key();
    const Json& payload = entry.value();
    try {
        if (key == "none") {
            requireObject(payload);
            state = BrowserAwarenessCacheState::none();
        } else if (key == "storedFreshSignal") {
            requireObject(payload);
            state = BrowserAwarenessCacheState::storedFreshSignal();
        } else if (key == "reusedLastGoodSignal") {
            state = BrowserAwarenessCacheState::reusedLastGoodSignal(decodeMissCount(payload));
        } else if (key == "clearedAfterMissThreshold") {
            state = BrowserAwarenessCacheState::clearedAfterMissThreshold(decodeMissCount(payload));
        } else {
            throw JsonDecodeError({}, "unknown case");
        }
    } catch (const JsonDecodeError& error) {
        throw error.within(key);
    }
}

std::size_t qHash(const BrowserAwarenessCacheState& state, std::size_t seed)
{
    std::int64_t missCount = 0;
    if (const auto* reused = std::get_if<BrowserAwarenessCacheState::ReusedLastGoodSignal>(&state.value()))
        missCount = reused->missCount;
    else if (const auto* cleared =
                 std::get_if<BrowserAwarenessCacheState::ClearedAfterMissThreshold>(&state.value()))
        missCount = cleared->missCount;
    return qHashMulti(seed, state.value().index(), missCount);
}

namespace {

constexpr const char* transportKeys[] = {"focusedWindowTransport", "scriptedTransport",
                                         "accessibilityTransport", "windowServerTransport"};

BrowserAwarenessTransportDiagnostic BrowserAwarenessObservation::*const transportMembers[] = {
    &BrowserAwarenessObservation::focusedWindowTransport, &BrowserAwarenessObservation::scriptedTransport,
    &BrowserAwarenessObservation::accessibilityTransport,
    &BrowserAwarenessObservation::windowServerTransport};

const Json& requiredMember(const Json& json, const char* key)
{
    const auto found = json.find(key);
    if (found == json.end() || found->is_null())
        throw JsonDecodeError(key, "missing member");
    return *found;
}

} // namespace

void to_json(Json& json, const BrowserAwarenessObservation& observation)
{
    json = Json::object();
    for (std::size_t index = 0; index < std::size(transportKeys); ++index)
        json[transportKeys[index]] = record::encode(observation.*transportMembers[index]);
    Json cache;
    to_json(cache, observation.cacheState);
    json["cacheState"] = std::move(cache);
}

void from_json(const Json& json, BrowserAwarenessObservation& observation)
{
    requireObject(json);
    for (std::size_t index = 0; index < std::size(transportKeys); ++index) {
        const Json& member = requiredMember(json, transportKeys[index]);
        try {
            observation.*transportMembers[index] =
                record::decode<BrowserAwarenessTransportDiagnostic>(member);
        } catch (const JsonDecodeError& error) {
            throw error.within(transportKeys[index]);
        }
    }
    const Json& cache = requiredMember(json, "cacheState");
    try {
        from_json(cache, observation.cacheState);
    } catch (const JsonDecodeError& error) {
        throw error.within("cacheState");
    }
}

std::size_t qHash(const BrowserAwarenessObservation& observation, std::size_t seed)
{
    return qHashMulti(seed, record::hash(observation.focusedWindowTransport),
                      record::hash(observation.scriptedTransport),
                      record::hash(observation.accessibilityTransport),
                      record::hash(observation.windowServerTransport), qHash(observation.cacheState));
}

} // namespace plumora
