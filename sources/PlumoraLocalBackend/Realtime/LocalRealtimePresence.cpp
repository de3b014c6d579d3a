#include "PlumoraLocalBackend/Realtime/LocalRealtimePresence.h"

namespace plumora {

Json LocalRealtimePresence::Diff::payload() const
{
    Json payload = Json::object();
    payload["joins"] = joins;
    payload["leaves"] = leaves;
    return payload;
}

void LocalRealtimePresence::add(Json& side, const QString& key, const Json& meta)
{
    Json& entry = side[key.toStdString()];
    if (!entry.is_object())
        entry = Json{{"metas", Json::array()}};
    entry["metas"].push_back(meta);
}

Json LocalRealtimePresence::state() const
{
    Json state = Json::object();
    for (const auto& [connection, tracked] : m_tracked)
        add(state, tracked.key, tracked.meta);
    return state;
}

LocalRealtimePresence::Diff LocalRealtimePresence::track(int connection, const QString& key, Json meta,
                                                         const QString& phxRef)
{
    Diff diff = untrack(connection);
    if (!meta.is_object())
        meta = Json::object();
    if (!diff.isEmpty()) {
        // The previous version's ref lets a client tell an update from a second device.
        const Json& previous = diff.leaves.begin().value()["metas"].front();
        meta["phx_ref_prev"] = previous.value("phx_ref", Json());
    }
    meta["phx_ref"] = phxRef.toStdString();
    add(diff.joins, key, meta);
    m_tracked[connection] = Tracked{key, std::move(meta)};
    return diff;
}

LocalRealtimePresence::Diff LocalRealtimePresence::untrack(int connection)
{
    Diff diff;
    const auto found = m_tracked.find(connection);
    if (found == m_tracked.end())
        return diff;
    add(diff.leaves, found->second.key, found->second.meta);
    m_tracked.erase(found);
    return diff;
}

} // namespace plumora
