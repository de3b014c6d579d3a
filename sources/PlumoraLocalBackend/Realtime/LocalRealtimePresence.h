#pragma once

#include "PlumoraAppSupport/Json.h"

#include <QString>

#include <map>

namespace plumora {

// The presence of one topic: what each connection tracks, under its presence key. Several
// connections may share a key (one person on two devices); the state lists each under it.
class LocalRealtimePresence
{
public:
    // A change as "presence_diff" carries it: {"joins": {key: {"metas": [...]}}, "leaves": ...}.
    struct Diff
    {
        Json joins = Json::object();
        Json leaves = Json::object();

        bool isEmpty() const { return joins.empty() && leaves.empty(); }
        Json payload() const;
    };

    // {key: {"metas": [meta, ...]}} for every key tracked.
    Json state() const;
    bool isEmpty() const { return m_tracked.empty(); }
    // How many connections track something here.
    int size() const { return int(m_tracked.size()); }

    // Tracks `meta` for `connection` under `key`, replacing what it tracked before (which the
    // diff lists as left). `phxRef` names this version of the meta.
    Diff track(int connection, const QString& key, Json meta, const QString& phxRef);
    // Whatever `connection` tracked, as left; an empty diff when it tracked nothing.
    Diff untrack(int connection);

private:
    struct Tracked
    {
        QString key;
        Json meta;
    };

    static void add(Json& side, const QString& key, const Json& meta);

    std::map<int, Tracked> m_tracked; // by connection
};

} // namespace plumora
