#include "FriendsSeed.h"

#include "PlumoraAppSupport/Json.h"
#include "PlumoraAppSupport/VirtualClock.h"
#include "PlumoraLocalBackend/LocalBackend.h"
#include "PlumoraLocalBackend/LocalBackendStore.h"

#include <QNetworkAccessManager>

#include <qcoro/qcorotask.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <vector>

namespace plumora {

namespace {

// Only this process speaks to the backend, so its keys need not be the install's: neither is
// stored in the database.
const QByteArray seedKey = "friends-seed-key";

struct SeededAccount
{
    QString userId;
    QByteArray accessToken;
};

// A backend over the database, answering requests made in this process as its server would.
class SeedingBackend
{
public:
    SeedingBackend(const FriendsSeedPlan& plan, VirtualClock& clock)
        : m_backend(options(plan), clock, m_network)
    {
    }

    LocalBackendStore& store() { return m_backend.store(); }

    Json call(const char* step, const QString& path, const Json& body, const QByteArray& bearer = {})
    {
        LocalRequest request = LocalRequest::postJson(path, body, seedKey, bearer);
        const LocalReply reply = QCoro::waitFor(m_backend.handle(std::move(request)));
        if (reply.status / 100 != 2)
            throw FriendsSeedError(std::string(step) + " answered " + std::to_string(reply.status) + ": " +
                                   reply.body.left(300).toStdString());
        return reply.body.isEmpty() ? Json() : parseJson(reply.body);
    }

    Json rpc(const char* function, const Json& arguments, const SeededAccount& caller)
    {
        return call(function, QStringLiteral("/rest/v1/rpc/") + QLatin1String(function), arguments,
                    caller.accessToken);
    }

    SeededAccount signUp(const QString& email, const QString& password, const QString& displayName)
    {
        const Json answer = call(
            "sign-up", QStringLiteral("/auth/v1/signup"),
            Json{{"email", email}, {"password", password}, {"data", Json{{"display_name", displayName}}}});
        if (!answer.contains("access_token"))
            throw FriendsSeedError("the sign-up of " + email.toStdString() +
                                   " opened no session (the backend asks for a confirmation)");
        SeededAccount account{QString::fromStdString(answer["user"].value("id", "")),
                              QByteArray::fromStdString(answer.value("access_token", ""))};
        // As the program does once signed in: the public ID a friend finds the user by.
        rpc("ensure_plumora_identity", Json::object(), account);
        return account;
    }

private:
    static LocalBackendOptions options(const FriendsSeedPlan& plan)
    {
        LocalBackendOptions options;
        options.databasePath = plan.databasePath;
        options.apiKey = seedKey;
        options.jwtSecret = QByteArray(64, 's');
        // The seed's own sessions last the whole run of its clock, and it signs up every friend
        // at once; neither bound changes a stored row.
        options.accessTokenLifetime = std::chrono::hours(24 * 365);
        options.maxSignUpsPerWindow = plan.friends + 1;
        return options;
    }

    QNetworkAccessManager m_network;
    LocalBackend m_backend;
};

QString everydayMessage(int message, int friendIndex)
{
    static const std::array<const char*, 6> lines = {"are you coming over later to see the new room?",
                                                     "my companion fell asleep on the keyboard again",
                                                     "thanks for the gift, it was exactly the snack I needed",
                                                     "did you see the rain this morning? completely soaked",
                                                     "I finished the puzzle, finally. took me all week",
                                                     "ok talk tomorrow, good night!"};
    return QStringLiteral("%1 (%2/%3)")
        .arg(QLatin1String(lines[std::size_t(message + friendIndex) % lines.size()]))
        .arg(message + 1)
        .arg(friendIndex + 1);
}

} // namespace

QString seedFriends(const FriendsSeedPlan& plan)
{
    // Sign-ups and requests ten seconds apart before the first message; then one message a second.
    VirtualClock clock(plan.firstMessageAt.addSecs(-10 * qint64(plan.friends) - 60));
    SeedingBackend backend(plan, clock);

    const SeededAccount user = backend.signUp(plan.email, plan.password, plan.displayName);
    const QString domain = plan.email.section(u'@', 1);
    std::vector<SeededAccount> friends;
    std::vector<QString> friendships;
    for (int index = 0; index < plan.friends; ++index) {
        const QString name = QStringLiteral("Friend %1").arg(index + 1);
        const SeededAccount other =
            backend.signUp(QStringLiteral("friend%1@%2").arg(index + 1).arg(domain), plan.password, name);
        // The friend asks, the user accepts: the user sends no request, so no hourly limit binds.
        const Json asked = backend.rpc("send_friend_request", Json{{"recipient", user.userId}}, other);
        const Json accepted = backend.rpc("accept_friend_request",
                                          Json{{"request", asked.at(0).value("request_id", "")}}, user);
        friends.push_back(other);
        friendships.push_back(QString::fromStdString(accepted.get<std::string>()));
        // Friendships made in one instant would list in no particular order.
        clock.advance(std::chrono::seconds(10));
    }

    clock.setWallTime(plan.firstMessageAt);
    for (int message = 0; message < plan.messagesPerFriend; ++message) {
        // One transaction a round: a commit of its own for each message would take hours.
        backend.store().write([&] {
            for (int index = 0; index < plan.friends; ++index) {
                const SeededAccount& sender = message % 3 == 0 ? user : friends[std::size_t(index)];
                backend.rpc("send_friend_message",
                            Json{{"friendship", friendships[std::size_t(index)]},
                                 {"body", everydayMessage(message, index)}},
                            sender);
                clock.advance(std::chrono::seconds(1));
            }
        });
        if ((message + 1) % 100 == 0)
            std::fprintf(stderr, "%d of %d messages in each friendship\n", message + 1,
                         plan.messagesPerFriend);
    }
    return user.userId;
}

} // namespace plumora
