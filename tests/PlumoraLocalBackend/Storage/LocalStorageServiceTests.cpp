#include "PlumoraLocalBackend/LocalBackend.h"
#include "PlumoraLocalBackend/Storage/LocalStorageService.h"
#include "TestSupport/TaskWait.h"
#include "TestSupport/VirtualClockTest.h"

#include <QNetworkAccessManager>

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

const QString adaId = QStringLiteral("6f1c2d3e-4b5a-4c6d-8e7f-9a0b1c2d3e4f");
const QString bobId = QStringLiteral("0a1b2c3d-4e5f-4a6b-9c7d-8e9f0a1b2c3d");
const QString avatarPath =
    QStringLiteral("/storage/v1/object/avatars/") + adaId + QStringLiteral("/avatar.jpg");

LocalBackendOptions localOptions()
{
    LocalBackendOptions options;
    options.apiKey = "local-install-key";
    options.jwtSecret = "local-install-secret";
    return options;
}

LocalCaller signedIn(const QString& userId)
{
    LocalCaller caller;
    caller.userId = userId;
    return caller;
}

const LocalCaller guest;

class LocalStorage : public VirtualClockTest
{
protected:
    LocalReply send(QByteArray method, QString path, const LocalCaller& caller, QByteArray body = {},
                    LocalHeaderList headers = {})
    {
        LocalRequest request;
        request.method = std::move(method);
        request.path = std::move(path);
        request.body = std::move(body);
        request.headers = std::move(headers);
        return waitForTaskResult(backend.storage().handle(std::move(request), caller));
    }

    LocalReply upload(QString path, const LocalCaller& caller, QByteArray body, bool upsert = false)
    {
        return send("POST", std::move(path), caller, std::move(body),
                    {{"Content-Type", "image/jpeg"},
                     {"cache-control", "max-age=3600"},
                     {"x-upsert", upsert ? "true" : "false"}});
    }

    // A read as a browser makes it: no key, no bearer, through the whole backend.
    LocalReply readPublic(const QString& path, const QString& query = {})
    {
        LocalRequest request;
        request.method = "GET";
        request.path = path;
        request.query.setQuery(query);
        return waitForTaskResult(backend.handle(std::move(request)));
    }

    QNetworkAccessManager network;
    LocalBackend backend{localOptions(), clock, network};
};

Json bodyOf(const LocalReply& reply)
{
    return parseJson(reply.body);
}

// The storage service's refusal: HTTP 400 with its own status in the body.
void expectRefusal(const LocalReply& reply, const char* statusCode, const char* error)
{
    EXPECT_EQ(reply.status, 400);
    const Json body = bodyOf(reply);
    EXPECT_EQ(body.at("statusCode"), statusCode);
    EXPECT_EQ(body.at("error"), error);
    EXPECT_TRUE(body.at("message").is_string());
}

TEST_F(LocalStorage, AnUploadAnswersItsKeyAndIsReadPubliclyWithoutAKey)
{
    const LocalReply stored = upload(avatarPath, signedIn(adaId), "jpeg bytes");
    ASSERT_EQ(stored.status, 200) << stored.body.toStdString();
    EXPECT_EQ(bodyOf(stored).at("Key"), ("avatars/" + adaId + "/avatar.jpg").toStdString());
    EXPECT_FALSE(bodyOf(stored).at("Id").get<std::string>().empty());
    EXPECT_EQ(
        backend.storage().objects().at(QStringLiteral("avatars/") + adaId + QStringLiteral("/avatar.jpg")),
        "jpeg bytes");

    // The profile's address carries a version query, which names no other object.
    const LocalReply read = readPublic(QStringLiteral("/storage/v1/object/public/avatars/") + adaId +
                                           QStringLiteral("/avatar.jpg"),
                                       QStringLiteral("v=1766000000"));
    ASSERT_EQ(read.status, 200) << read.body.toStdString();
    EXPECT_EQ(read.body, "jpeg bytes");
    EXPECT_EQ(read.header("Content-Type"), "image/jpeg");
    EXPECT_EQ(read.header("Cache-Control"), "max-age=3600");
}

TEST_F(LocalStorage, AnExistingObjectIsReplacedOnlyWhenTheUploadSaysUpsert)
{
    const QString id = QString::fromStdString(bodyOf(upload(avatarPath, signedIn(adaId), "first")).at("Id"));
    const QString key = QStringLiteral("avatars/") + adaId + QStringLiteral("/avatar.jpg");

    expectRefusal(upload(avatarPath, signedIn(adaId), "second"), "409", "Duplicate");
    EXPECT_EQ(backend.storage().objects().at(key), "first");

    const LocalReply replaced = upload(avatarPath, signedIn(adaId), "second", true);
    ASSERT_EQ(replaced.status, 200);
    EXPECT_EQ(bodyOf(replaced).at("Id"), id.toStdString()) << "the same object, new bytes";
    EXPECT_EQ(backend.storage().objects().at(key), "second");

    EXPECT_EQ(send("PUT", avatarPath, signedIn(adaId), "third").status, 200) << "an update replaces";
    EXPECT_EQ(backend.storage().objects().at(key), "third");
}

TEST_F(LocalStorage, ADeleteRemovesTheObjectAndAMissingOneIsNotFound)
{
    upload(avatarPath, signedIn(adaId), "jpeg");
    const LocalReply removed = send("DELETE", avatarPath, signedIn(adaId));
    EXPECT_EQ(removed.status, 200);
    EXPECT_TRUE(backend.storage().objects().empty());
    expectRefusal(send("DELETE", avatarPath, signedIn(adaId)), "404", "not_found");
    expectRefusal(readPublic(QStringLiteral("/storage/v1/object/public/avatars/") + adaId +
                             QStringLiteral("/avatar.jpg")),
                  "404", "not_found");
}

TEST_F(LocalStorage, NobodyWritesOrDeletesInAnotherUsersFolder)
{
    const QString bobsAvatar =
        QStringLiteral("/storage/v1/object/avatars/") + bobId + QStringLiteral("/avatar.jpg");
    ASSERT_EQ(upload(bobsAvatar, signedIn(bobId), "bob").status, 200);

    expectRefusal(upload(bobsAvatar, signedIn(adaId), "ada", true), "403", "Unauthorized");
    expectRefusal(send("DELETE", bobsAvatar, signedIn(adaId)), "403", "Unauthorized");
    expectRefusal(upload(bobsAvatar, guest, "guest", true), "403", "Unauthorized");
    // The folder is the lower-case id, as the profile client names it.
    expectRefusal(
        upload(QStringLiteral("/storage/v1/object/avatars/") + adaId.toUpper() + QStringLiteral("/a.jpg"),
               signedIn(adaId), "ada"),
        "403", "Unauthorized");
    EXPECT_EQ(backend.storage().objects(),
              (std::map<QString, QByteArray>{
                  {QStringLiteral("avatars/") + bobId + QStringLiteral("/avatar.jpg"), "bob"}}));
}

TEST_F(LocalStorage, GuestsWriteOnlyBelowGuestInTheAttachmentsBucket)
{
    const QString attachments = QStringLiteral("/storage/v1/object/feedback-attachments/");
    EXPECT_EQ(upload(attachments + QStringLiteral("guest/1f2e-shot.png"), guest, "png").status, 200);
    EXPECT_EQ(upload(attachments + adaId + QStringLiteral("/2a3b-shot.png"), signedIn(adaId), "png").status,
              200);

    expectRefusal(upload(attachments + adaId + QStringLiteral("/3c4d-shot.png"), guest, "png"), "403",
                  "Unauthorized");
    expectRefusal(upload(attachments + QStringLiteral("guest/4e5f-shot.png"), signedIn(adaId), "png"), "403",
                  "Unauthorized");
    expectRefusal(upload(QStringLiteral("/storage/v1/object/avatars/guest/avatar.jpg"), guest, "jpeg"), "403",
                  "Unauthorized");
    // The feedback client removes the attachment of a report that did not arrive.
    EXPECT_EQ(send("DELETE", attachments + QStringLiteral("guest/1f2e-shot.png"), guest).status, 200);
    EXPECT_EQ(backend.storage().objects().size(), 1u);
}

TEST_F(LocalStorage, ObjectNamesThatLeaveTheirFolderAreRefused)
{
    struct Row
    {
        const char* name;
        QString objectPath;
    };
    const Row rows[] = {
        {"empty", QString()},
        {"absolute", QStringLiteral("/") + adaId + QStringLiteral("/a.jpg")},
        {"parent segment", adaId + QStringLiteral("/../") + bobId + QStringLiteral("/a.jpg")},
        {"parent at the end", adaId + QStringLiteral("/..")},
        {"current segment", adaId + QStringLiteral("/./a.jpg")},
        {"empty segment", adaId + QStringLiteral("//a.jpg")},
        {"trailing slash", adaId + QStringLiteral("/")},
        {"NUL", adaId + QStringLiteral("/a") + QChar(u'\0') + QStringLiteral(".jpg")},
        {"line feed", adaId + QStringLiteral("/a\n.jpg")},
        {"backslash parent", adaId + QStringLiteral("/..\\..\\a.jpg")},
        {"too long", adaId + u'/' + QString(1100, u'a')},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        expectRefusal(upload(QStringLiteral("/storage/v1/object/avatars/") + row.objectPath, signedIn(adaId),
                             "x", true),
                      "400", "InvalidKey");
        expectRefusal(readPublic(QStringLiteral("/storage/v1/object/public/avatars/") + row.objectPath),
                      "400", "InvalidKey");
        expectRefusal(
            send("DELETE", QStringLiteral("/storage/v1/object/avatars/") + row.objectPath, signedIn(adaId)),
            "400", "InvalidKey");
    }
    EXPECT_TRUE(backend.storage().objects().empty());
}

TEST_F(LocalStorage, APrivateBucketIsNotReadPubliclyAndAnUnknownBucketIsNotFound)
{
    const QString path = QStringLiteral("feedback-attachments/guest/5a6b-log.txt");
    ASSERT_EQ(upload(QStringLiteral("/storage/v1/object/") + path, guest, "log").status, 200);
    expectRefusal(readPublic(QStringLiteral("/storage/v1/object/public/") + path), "404", "Bucket not found");

    expectRefusal(upload(QStringLiteral("/storage/v1/object/absent/") + adaId + QStringLiteral("/a"),
                         signedIn(adaId), "x"),
                  "404", "Bucket not found");

    backend.storage().addBucket(QStringLiteral("absent"), true);
    EXPECT_EQ(upload(QStringLiteral("/storage/v1/object/absent/") + adaId + QStringLiteral("/a"),
                     signedIn(adaId), "x")
                  .status,
              200);
}

TEST_F(LocalStorage, AnObjectOverTheSizeBoundIsRefused)
{
    const QByteArray largest(LocalStorageService::maxObjectBytes, 'j');
    EXPECT_EQ(upload(avatarPath, signedIn(adaId), largest).status, 200);
    expectRefusal(upload(avatarPath, signedIn(adaId), largest + 'j', true), "413", "Payload too large");
    EXPECT_EQ(backend.storage().objects().begin()->second.size(), LocalStorageService::maxObjectBytes);
}

TEST_F(LocalStorage, HeadersThatCouldSplitTheReplyAreNotKept)
{
    send("POST", avatarPath, signedIn(adaId), "jpeg",
         {{"Content-Type", "image/jpeg\r\nSet-Cookie: a=b"}, {"cache-control", "max-age=1\nX: y"}});
    const LocalReply read = readPublic(QStringLiteral("/storage/v1/object/public/avatars/") + adaId +
                                       QStringLiteral("/avatar.jpg"));
    EXPECT_EQ(read.header("Content-Type"), "application/octet-stream");
    EXPECT_EQ(read.header("Cache-Control"), "no-cache");
}

} // namespace
} // namespace plumora::testing
