// The install keeps its loopback port from launch to launch, so an object address saved in one
// run still loads in the next.

#include "PlumoraAppSupport/Json.h"
#include "PlumoraAppSupport/VirtualClock.h"
#include "PlumoraLocalBackend/LocalBackend.h"
#include "PlumoraLocalBackend/Server/LocalBackendServer.h"
#include "PlumoraLocalBackend/Server/LocalInstallPort.h"
#include "TestSupport/EventLoopWait.h"

#include <QDir>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTcpServer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace plumora::testing {
namespace {

const QByteArray portTestKey = "install-key-for-port-tests";

// One launch of the local backend from the install's folder.
struct Launch
{
    Launch(const QString& folder, Clock& clock, QNetworkAccessManager& network)
    {
        LocalBackendOptions options;
        options.databasePath = QDir(folder).filePath(QStringLiteral("local-backend.sqlite"));
        options.apiKey = portTestKey;
        options.jwtSecret = QByteArray(64, 'p');
        options.chatModel.discoveryUrls.clear();
        backend = std::make_unique<LocalBackend>(options, clock, network);
        server = std::make_unique<LocalBackendServer>(*backend);
        listening = listenOnInstallPort(*server, folder);
    }

    std::unique_ptr<LocalBackend> backend;
    std::unique_ptr<LocalBackendServer> server;
    bool listening = false;
};

class LocalInstallPortTest : public ::testing::Test
{
protected:
    std::unique_ptr<QNetworkReply> send(const QByteArray& method, const QUrl& url,
                                        const QByteArray& body = {}, const QByteArray& bearer = {},
                                        const QByteArray& type = {})
    {
        QNetworkRequest request(url);
        request.setRawHeader("apikey", portTestKey);
        if (!bearer.isEmpty())
            request.setRawHeader("Authorization", "Bearer " + bearer);
        if (!type.isEmpty())
            request.setHeader(QNetworkRequest::ContentTypeHeader, type);
        std::unique_ptr<QNetworkReply> reply(network.sendCustomRequest(request, method, body));
        EXPECT_TRUE(waitUntil([&] { return reply->isFinished(); }));
        return reply;
    }
    static int status(const QNetworkReply& reply)
    {
        return reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    }
    QByteArray storedPort() const
    {
        QFile file(QDir(home.path()).filePath(QStringLiteral("local-backend-port")));
        return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed() : QByteArray();
    }

    QTemporaryDir home;
    VirtualClock clock;
    QNetworkAccessManager network;
};

TEST_F(LocalInstallPortTest, AnAvatarAddressSavedInOneLaunchLoadsInTheNext)
{
    QUrl avatar;
    quint16 firstPort = 0;
    {
        Launch first(home.path(), clock, network);
        ASSERT_TRUE(first.listening);
        firstPort = first.server->port();
        EXPECT_EQ(storedPort(), QByteArray::number(firstPort));
        const QUrl base = first.server->baseUrl();
        const auto signedUp =
            send("POST", QUrl(base.toString() + "/auth/v1/signup"),
                 R"({"email":"ada@example.com","password":"correct horse 9"})", {}, "application/json");
        ASSERT_EQ(status(*signedUp), 200);
        const Json session = parseJson(signedUp->readAll());
        const QString userId = QString::fromStdString(session.at("user").at("id").get<std::string>());
        const QByteArray token = QByteArray::fromStdString(session.at("access_token").get<std::string>());
        const QString path = QStringLiteral("avatars/") + userId + QStringLiteral("/avatar.jpg");
        const auto uploaded = send("POST", QUrl(base.toString() + "/storage/v1/object/" + path), "jpeg bytes",
                                   token, "image/jpeg");
        ASSERT_EQ(status(*uploaded), 200) << uploaded->readAll().toStdString();
        avatar = QUrl(base.toString() + "/storage/v1/object/public/" + path);
    }

    Launch second(home.path(), clock, network);
    ASSERT_TRUE(second.listening);
    EXPECT_EQ(second.server->port(), firstPort);
    const auto loaded = send("GET", avatar);
    EXPECT_EQ(status(*loaded), 200);
    EXPECT_EQ(loaded->readAll(), "jpeg bytes");
}

TEST_F(LocalInstallPortTest, ABusyPortIsReplacedAndTheNewOneKept)
{
    quint16 chosen = 0;
    {
        Launch first(home.path(), clock, network);
        ASSERT_TRUE(first.listening);
        chosen = first.server->port();
    }
    QTcpServer squatter;
    ASSERT_TRUE(squatter.listen(QHostAddress::LocalHost, chosen));

    quint16 replacement = 0;
    {
        Launch busy(home.path(), clock, network);
        ASSERT_TRUE(busy.listening);
        replacement = busy.server->port();
        EXPECT_NE(replacement, chosen);
        EXPECT_EQ(storedPort(), QByteArray::number(replacement));
    }
    squatter.close();
    Launch after(home.path(), clock, network);
    ASSERT_TRUE(after.listening);
    EXPECT_EQ(after.server->port(), replacement);
}

TEST_F(LocalInstallPortTest, AStoredTextThatIsNoPortIsChosenAgain)
{
    for (const QByteArray& stored :
         {QByteArray("not a port"), QByteArray("80"), QByteArray("70000"), QByteArray()}) {
        QFile file(QDir(home.path()).filePath(QStringLiteral("local-backend-port")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(stored);
        file.close();
        Launch launch(home.path(), clock, network);
        ASSERT_TRUE(launch.listening) << stored.toStdString();
        EXPECT_GE(launch.server->port(), 1024);
        EXPECT_EQ(storedPort(), QByteArray::number(launch.server->port())) << stored.toStdString();
    }
}

} // namespace
} // namespace plumora::testing
