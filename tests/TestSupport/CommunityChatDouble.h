#pragma once

#include "TestSupport/BackendServiceDouble.h"
#include "TestSupport/RealtimeServiceDouble.h"

#include <QString>

#include <deque>
#include <map>
#include <optional>
#include <vector>

namespace plumora::testing {

// The community chat's backend on the backend double: "chat_messages" with each author
// embedded from "profiles", the profile upsert, and the send function, which replays a repeated
// request id and broadcasts each new message on the live channel when a realtime double is
// given.
class CommunityChatDouble
{
public:
    static constexpr auto liveTopic = "realtime:plumora-community-chat";

    CommunityChatDouble(BackendServiceDouble& backend, RealtimeServiceDouble* realtime = nullptr);

    // A profile others see; `avatarUrl` may be empty.
    void addProfile(const QString& userId, const QString& displayName, const QString& avatarUrl = {});
    std::optional<Json> profile(const QString& userId) const;
    // A stored message; returns its id (lower-case text). `createdAt` is stored as given.
    QString addMessage(const QString& channelId, const QString& authorId, const QString& body,
                       const QString& createdAt);
    const std::vector<Json>& messages() const { return m_messages; }
    // The next send is answered with `row` as it stands.
    void answerNextSend(Json row) { m_scriptedSends.push_back(std::move(row)); }
    // Where the members of broadcasts sit.
    void setBroadcastPlacement(RealtimeServiceDouble::Placement placement) { m_placement = placement; }
    // Removes a stored message and broadcasts its deletion.
    void deleteMessage(const QString& id);
    const std::vector<QString>& violations() const { return m_violations; }

    // The message row with its author embedded, as the table and the broadcasts carry it.
    Json withAuthor(const Json& message) const;

private:
    std::optional<ScriptedReply> route(const RecordedRequest& request, const QString& userId);
    ScriptedReply select(const RecordedRequest& request);
    ScriptedReply upsertProfile(const RecordedRequest& request, const QString& userId);
    ScriptedReply send(const RecordedRequest& request, const QString& userId);

    BackendServiceDouble& m_backend;
    RealtimeServiceDouble* m_realtime;
    RealtimeServiceDouble::Placement m_placement = RealtimeServiceDouble::Placement::topLevel;
    std::map<QString, Json> m_profiles; // by lower-case id
    std::vector<Json> m_messages;
    std::map<QString, QString> m_sentByRequest; // user id + request id -> message id
    std::deque<Json> m_scriptedSends;
    std::vector<QString> m_violations;
};

} // namespace plumora::testing
