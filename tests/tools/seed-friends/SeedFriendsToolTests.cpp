#include "PlumoraAppSupport/Json.h"
#include "PlumoraAppSupport/RealClock.h"
#include "PlumoraLocalBackend/LocalBackend.h"

#include <QNetworkAccessManager>
#include <QProcess>
#include <QTemporaryDir>

#include <qcoro/qcorotask.h>

#include <gtest/gtest.h>

#include <vector>

namespace plumora::testing {
namespace {

const QByteArray seededReadKey = "seeded-read-key";
const QString seededPassword = QStringLiteral("correct horse 9");

// The seeded database opened by a backend of this test, read as the program's clients read it.
class SeededDatabaseReader
{
public:
    explicit SeededDatabaseReader(const QString& path) : m_backend(options(path), m_clock, m_network) {}

    LocalReply send(const QString& path, const Json& body, const QByteArray& bearer = {})
    {
        LocalRequest request = LocalRequest::postJson(path, body, seededReadKey, bearer);
        return QCoro::waitFor(m_backend.handle(std::move(request)));
    }

    // The access token of a password sign-in; empty when refused.
    QByteArray signIn(const QString& email)
    {
        const LocalReply reply = send(QStringLiteral("/auth/v1/token?grant_type=password"),
                                      Json{{"email", email}, {"password", seededPassword}});
        return reply.status == 200
                   ? QByteArray::fromStdString(parseJson(reply.body).value("access_token", ""))
                   : QByteArray();
    }

    Json rpc(const char* function, const Json& arguments, const QByteArray& bearer)
    {
        const LocalReply reply =
            send(QStringLiteral("/rest/v1/rpc/") + QLatin1String(function), arguments, bearer);
        EXPECT_EQ(reply.status, 200) << function << ": " << reply.body.toStdString();
        return parseJson(reply.body);
    }

private:
    static LocalBackendOptions options(const QString& path)
    {
        LocalBackendOptions options;
        options.databasePath = path;
        options.apiKey = seededReadKey;
        options.jwtSecret = QByteArray(64, 'r');
        return options;
    }

    RealClock m_clock;
    QNetworkAccessManager m_network;
    LocalBackend m_backend;
};

class SeedFriendsTool : public ::testing::Test
{
protected:
    int seed(int friends, int messages)
    {
        QProcess program;
        program.start(qEnvironmentVariable("SEED_FRIENDS_EXECUTABLE"),
                      {QStringLiteral("--database"), database(), QStringLiteral("--email"),
                       QStringLiteral("seeded@example.com"), QStringLiteral("--password"), seededPassword,
                       QStringLiteral("--friends"), QString::number(friends), QStringLiteral("--messages"),
                       QString::number(messages)});
        EXPECT_TRUE(program.waitForFinished(60000));
        printed = QString::fromUtf8(program.readAllStandardOutput()).trimmed();
        complaint = QString::fromUtf8(program.readAllStandardError());
        return program.exitCode();
    }

    QString database() const { return folder.filePath(QStringLiteral("local-backend.sqlite3")); }

    QTemporaryDir folder;
    QString printed;
    QString complaint;
};

TEST_F(SeedFriendsTool, TheUserSignsInAndTheBackendListsEachFriendAndTheirChatInOrder)
{
    ASSERT_EQ(seed(3, 5), 0) << complaint.toStdString();
    SeededDatabaseReader reader(database());
    const QByteArray token = reader.signIn(QStringLiteral("seeded@example.com"));
    ASSERT_FALSE(token.isEmpty()) << "the seeded user cannot sign in";

    const Json friendships = reader.rpc("list_friendships", Json::object(), token);
    ASSERT_EQ(friendships.size(), 3u) << friendships.dump();
    std::vector<std::string> names;
    for (const Json& friendship : friendships) {
        names.push_back(friendship.value("other_display_name", ""));
        const Json messages = reader.rpc("list_friend_messages",
                                         Json{{"friendship", friendship.value("friendship_id", "")}}, token);
        ASSERT_EQ(messages.size(), 5u) << messages.dump();
        std::vector<std::string> senders;
        std::string previousTime;
        for (const Json& message : messages) {
            senders.push_back(message.value("sender_id", ""));
            EXPECT_GT(message.value("created_at", ""), previousTime) << "times do not rise";
            previousTime = message.value("created_at", "");
        }
        // Every third message is the user's, the rest the friend's.
        const std::string user = printed.toStdString();
        const std::string other = friendship.value("other_user_id", "");
        EXPECT_EQ(senders, (std::vector<std::string>{user, other, other, user, other}));
    }
    // Listed oldest friendship first, as they were made.
    EXPECT_EQ(names, (std::vector<std::string>{"Friend 1", "Friend 2", "Friend 3"}));

    // A friend is an account of its own, who sees the same chat from the other side.
    const QByteArray friendToken = reader.signIn(QStringLiteral("friend2@example.com"));
    ASSERT_FALSE(friendToken.isEmpty()) << "a seeded friend cannot sign in";
    const Json theirs = reader.rpc("list_friendships", Json::object(), friendToken);
    ASSERT_EQ(theirs.size(), 1u);
    EXPECT_EQ(theirs.at(0).value("other_user_id", ""), printed.toStdString());
}

TEST_F(SeedFriendsTool, ASecondSeedOfTheSameUserIsRefusedAndKeepsTheFirst)
{
    ASSERT_EQ(seed(1, 2), 0) << complaint.toStdString();
    EXPECT_EQ(seed(2, 2), 1);
    EXPECT_TRUE(complaint.contains(QStringLiteral("already registered"))) << complaint.toStdString();

    SeededDatabaseReader reader(database());
    const QByteArray token = reader.signIn(QStringLiteral("seeded@example.com"));
    ASSERT_FALSE(token.isEmpty());
    EXPECT_EQ(reader.rpc("list_friendships", Json::object(), token).size(), 1u);
}

} // namespace
} // namespace plumora::testing
