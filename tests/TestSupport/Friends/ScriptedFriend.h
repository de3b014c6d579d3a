#pragma once

#include "PlumoraAppSupport/Clock.h"
#include "PlumoraAppSupport/Task.h"
#include "PlumoraServices/Backend/PlumoraSupabaseClientFactory.h"
#include "PlumoraServices/Backend/SupabaseFriendsService.h"

#include <QNetworkAccessManager>
#include <QString>
#include <QUuid>

#include <functional>
#include <memory>
#include <vector>

namespace plumora::testing {

// A second person for the friends tests and journeys: an account of their own on a backend
// (signed up, or in when it exists), their public friend ID, and the friends service driven as
// that person, each call waited for on real events. It meets the program's user on the
// backend the program reaches, as a friend on another machine would.
class ScriptedFriend
{
public:
    struct Account
    {
        QString email;
        QString password;
        QString displayName;
    };

    ScriptedFriend(BackendConfiguration backend, Clock& clock, Account account);
    ~ScriptedFriend();

    // Signs the account up, or in when it already exists; the user's id.
    QUuid signUpOrIn();
    const QUuid& userId() const { return m_userId; }
    // The public friend ID, assigned on first ask.
    QString friendID();

    // Looks `other` up by their friend ID and sends them a request, which they accept; the
    // friendship.
    QUuid befriend(ScriptedFriend& other);
    // Accepts the pending request `sender` sent; the friendship.
    QUuid acceptRequestFrom(const QUuid& sender);

    QUuid sendMessage(const QUuid& friendship, const QString& body);
    PlumoraFriendEmojiDeliveryResult sendEmoji(const QUuid& friendship, const PlumoraFriendEmoji& emoji,
                                               qint64 cooldownSeconds = 120);
    std::vector<PlumoraFriendMessage> messages(const QUuid& friendship);
    std::vector<PlumoraHostedFriendship> friendships();

    SupabaseFriendsService& service() { return *m_service; }

private:
    // Runs `body` as a task on the clock and waits for it; rethrows what it threw.
    template <typename T> T run(std::function<QCoro::Task<T>(SupabaseFriendsService&, TaskContext)> body);

    Account m_account;
    Clock& m_clock;
    QNetworkAccessManager m_network;
    std::unique_ptr<PlumoraSupabaseClientFactory> m_factory;
    std::shared_ptr<BackendClient> m_client;
    std::unique_ptr<SupabaseFriendsService> m_service;
    QUuid m_userId;
};

} // namespace plumora::testing
