#pragma once

#include "PlumoraAppSupport/Json.h"

#include <QString>

#include <map>
#include <vector>

namespace plumora {

// One presence on a channel: one tracking by one client. `ref` tells it apart from every other
// tracking (the service's "phx_ref"); `state` is the object its client tracked.
struct RealtimePresence
{
    QString ref;
    Json state = Json::object();
};

// What changed on a channel's presence: the presences that came and those that went.
struct RealtimePresenceChange
{
    std::vector<RealtimePresence> joins;
    std::vector<RealtimePresence> leaves;

    bool isEmpty() const { return joins.empty() && leaves.empty(); }
};

// The presences a channel's client knows of, by presence key, as the service's
// "presence_state" and "presence_diff" messages build them. A presence without a text
// "phx_ref" is not one the service made and is skipped, as is any entry of the wrong shape.
class RealtimePresenceState
{
public:
    // Replaces the state with a full one ({key: {"metas": [...]}}) and answers the difference:
    // after a rejoin the presences that went while the connection was down leave, those that
    // came join, and those still there change nothing.
    RealtimePresenceChange sync(const Json& state);
    // Applies {"joins": {...}, "leaves": {...}}, joins first, as the service orders them; a
    // leave of a presence this state never held is no change.
    RealtimePresenceChange applyDiff(const Json& diff);
    void clear() { m_presences.clear(); }

    // Every presence, in key order and by arrival within a key.
    std::vector<RealtimePresence> presences() const;

private:
    using Metas = std::vector<RealtimePresence>;

    static std::map<QString, Metas> read(const Json& entries);
    static bool holds(const Metas& metas, const QString& ref);

    std::map<QString, Metas> m_presences; // by presence key
};

} // namespace plumora
