#pragma once

#include "RealtimeTestSupport.h"
#include "ServiceCallSupport.h"

#include "PlumoraAppSupport/AppPaths.h"
#include "PlumoraAppSupport/Diagnostics/PlumoraDiagnosticsStore.h"
#include "PlumoraLocalBackend/Rest/LocalRestService.h"
#include "PlumoraServices/Backend/SupabaseCommunityChatService.h"

#include <QTemporaryDir>

namespace plumora::testing {

// What the service recorded in the diagnostics journal.
class CommunityDiagnosticsSink final : public DiagnosticsReportSink
{
public:
    struct Event
    {
        PlumoraDiagnosticsLogLevel level;
        QString category;
        QString message;
    };
    void report(PlumoraDiagnosticsLogLevel level, const QString& category, const QString& message,
                const std::optional<DiagnosticsMetadata>&) override
    {
        events.push_back({level, category, message});
    }
    std::vector<Event> events;
};

// The community chat service against the local backend's community chat: "profiles",
// "chat_messages" with each author embedded, and the send function, which replays a repeated
// request id and broadcasts each new message on the live channel.
class CommunityTest : public RealtimeTest
{
protected:
    static constexpr auto sendPath = "/rest/v1/rpc/plumora_send_community_chat_message";

    CommunityTest() : diagnostics(AppPaths::underRoot(home.path()), &sink) {}

    // A profile others see; `avatarUrl` may be empty.
    void addProfile(const QString& userId, const QString& displayName, const QString& avatarUrl = {})
    {
        Json profile = Json::object();
        profile["id"] = userId.toStdString();
        profile["display_name"] = displayName.toStdString();
        profile["avatar_url"] = avatarUrl.isEmpty() ? Json() : Json(avatarUrl.toStdString());
        backend.local().rest().putRow(QStringLiteral("profiles"), profile);
    }

    std::optional<Json> storedProfile(const QString& userId)
    {
        return backend.local().rest().row(QStringLiteral("profiles"), userId);
    }

    // A stored message; returns its id. `createdAt` is stored as given.
    QString addMessage(const QString& channelId, const QString& authorId, const QString& body,
                       const QString& createdAt)
    {
        Json message = Json::object();
        message["channel_id"] = channelId.toStdString();
        message["author_id"] = authorId.toStdString();
        message["body"] = body.toStdString();
        message["created_at"] = createdAt.toStdString();
        const Json stored = backend.local().rest().putRow(QStringLiteral("chat_messages"), message);
        return QString::fromStdString(stored["id"].get<std::string>());
    }

    // The next send is answered with `row` as it stands.
    void answerNextSend(const Json& row)
    {
        backend.answerNextWith("POST", QString::fromLatin1(sendPath), ScriptedReply::json(row));
    }

    SupabaseCommunityChatService& service()
    {
        if (!m_service) {
            if (adaSharesAProfile && !storedProfile(adaId))
                addProfile(adaId, QStringLiteral("Ada"));
            if (configured) {
                const std::shared_ptr<RealtimeClient> realtimeClient = sharedClient();
                m_service = std::make_unique<SupabaseCommunityChatService>(
                    SupabaseCommunityChatService::Parts{.client = backendClient,
                                                        .realtime = realtimeClient,
                                                        .clock = clock,
                                                        .diagnostics = &diagnostics});
            } else {
                m_service =
                    std::make_unique<SupabaseCommunityChatService>(SupabaseCommunityChatService::Parts{
                        .client = nullptr, .realtime = nullptr, .clock = clock, .diagnostics = &diagnostics});
            }
        }
        return *m_service;
    }

    void dropService() { m_service.reset(); }

    template <typename E, typename T>
    std::optional<E> failureOf(std::function<QCoro::Task<T>(TaskContext)> body)
    {
        return ServiceCall<T>(clock, std::move(body)).template failure<E>();
    }

    bool configured = true;
    // Ada's shared profile is stored when the service is made.
    bool adaSharesAProfile = true;
    QTemporaryDir home;
    CommunityDiagnosticsSink sink;
    PlumoraDiagnosticsStore diagnostics;

private:
    std::unique_ptr<SupabaseCommunityChatService> m_service;
};

} // namespace plumora::testing
