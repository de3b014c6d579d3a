#include "PlumoraServices/Backend/RealtimePresence.h"

#include <algorithm>

namespace plumora {

namespace {

// The tracked state of one meta: the object without the service's own refs.
RealtimePresence realtimePresenceOf(const Json& meta)
{
    RealtimePresence presence;
    presence.ref = QString::fromStdString(meta.at("phx_ref").get<std::string>());
    presence.state = meta;
    presence.state.erase("phx_ref");
    presence.state.erase("phx_ref_prev");
    return presence;
}

} // namespace

std::map<QString, RealtimePresenceState::Metas> RealtimePresenceState::read(const Json& entries)
{
    std::map<QString, Metas> read;
    if (!entries.is_object())
        return read;
    for (const auto& [key, entry] : entries.items()) {
        if (!entry.is_object())
            continue;
        const auto metas = entry.find("metas");
        if (metas == entry.end() || !metas->is_array())
            continue;
        Metas& found = read[QString::fromStdString(key)];
        for (const Json& meta : *metas) {
            const auto ref = meta.is_object() ? meta.find("phx_ref") : meta.end();
            if (meta.is_object() && ref != meta.end() && ref->is_string() && !ref->get<std::string>().empty())
                found.push_back(realtimePresenceOf(meta));
        }
        if (found.empty())
            read.erase(QString::fromStdString(key));
    }
    return read;
}

bool RealtimePresenceState::holds(const Metas& metas, const QString& ref)
{
    return std::any_of(metas.begin(), metas.end(),
                       [&ref](const RealtimePresence& presence) { return presence.ref == ref; });
}

RealtimePresenceChange RealtimePresenceState::sync(const Json& state)
{
    std::map<QString, Metas> next = read(state);
    RealtimePresenceChange change;
    for (const auto& [key, metas] : m_presences) {
        const auto kept = next.find(key);
        for (const RealtimePresence& presence : metas)
            if (kept == next.end() || !holds(kept->second, presence.ref))
                change.leaves.push_back(presence);
    }
    for (const auto& [key, metas] : next) {
        const auto known = m_presences.find(key);
        for (const RealtimePresence& presence : metas)
            if (known == m_presences.end() || !holds(known->second, presence.ref))
                change.joins.push_back(presence);
    }
    m_presences = std::move(next);
    return change;
}

RealtimePresenceChange RealtimePresenceState::applyDiff(const Json& diff)
{
    RealtimePresenceChange change;
    if (!diff.is_object())
        return change;
    for (auto& [key, metas] : read(diff.value("joins", Json()))) {
        Metas& known = m_presences[key];
        for (RealtimePresence& presence : metas) {
            if (holds(known, presence.ref))
                continue;
            change.joins.push_back(presence);
            known.push_back(std::move(presence));
        }
    }
    for (const auto& [key, metas] : read(diff.value("leaves", Json()))) {
        const auto known = m_presences.find(key);
        if (known == m_presences.end())
            continue;
        for (const RealtimePresence& presence : metas) {
            const auto found =
                std::find_if(known->second.begin(), known->second.end(),
                             [&presence](const RealtimePresence& held) { return held.ref == presence.ref; });
            if (found == known->second.end())
                continue;
            change.leaves.push_back(std::move(*found));
            known->second.erase(found);
        }
        if (known->second.empty())
            m_presences.erase(known);
    }
    return change;
}

std::vector<RealtimePresence> RealtimePresenceState::presences() const
{
    std::vector<RealtimePresence> all;
    for (const auto& [key, metas] : m_presences)
        all.insert(all.end(), metas.begin(), metas.end());
    return all;
}

} // namespace plumora
