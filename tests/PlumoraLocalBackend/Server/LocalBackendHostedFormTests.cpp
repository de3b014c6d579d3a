// Answers the hosted services give to requests our own clients do not send yet, met over the
// real loopback server as another client of the same protocol would meet them.

#include "HostedFormFixture.h"
#include "PlumoraLocalBackend/Functions/Speech/LocalSpeechFunction.h"
#include "PlumoraLocalBackend/Rest/LocalRestService.h"

#include <QRegularExpression>
#include <QTcpSocket>
#include <QUuid>

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

const QString countedTable = QStringLiteral("/rest/v1/companion_chat_messages");

// A count without rows ------------------------------------------------------------------------

class HostedRestCount : public HostedFormTest
{
protected:
    void SetUp() override
    {
        HostedFormTest::SetUp();
        ada = signUp(QStringLiteral("ada@example.com"));
        bob = signUp(QStringLiteral("bob@example.com"));
        for (const char* role : {"user", "assistant", "user"})
            insert(ada, role);
        insert(bob, "user");
    }

    void insert(const Account& account, const char* role)
    {
        const Json row{{"user_id", account.userId.toStdString()}, {"role", role}, {"content", "hi"}};
        ASSERT_EQ(send("POST", countedTable, QByteArray::fromStdString(row.dump()), {}, account.token).status,
                  201);
    }

    Account ada;
    Account bob;
};

struct CountCase
{
    const char* name;
    const char* query;
    const char* prefer; // empty: no Prefer header
    int status;
    const char* contentRange;
};

class HostedRestCountCases : public HostedRestCount, public ::testing::WithParamInterface<CountCase>
{
};

TEST_P(HostedRestCountCases, AHeadAnswersTheReadsStatusAndRangeWithoutABody)
{
    const CountCase& c = GetParam();
    QList<QPair<QByteArray, QByteArray>> headers;
    if (*c.prefer)
        headers.push_back({"Prefer", c.prefer});
    const WireAnswer head =
        send("HEAD", countedTable + QStringLiteral("?select=*&") + QString::fromLatin1(c.query), {}, headers,
             ada.token);
    EXPECT_EQ(head.status, c.status);
    EXPECT_EQ(head.header("Content-Range"), c.contentRange);
    EXPECT_TRUE(head.body.isEmpty());
    // The read it stands for answers the same head, with the rows.
    const WireAnswer get =
        send("GET", countedTable + QStringLiteral("?select=*&") + QString::fromLatin1(c.query), {}, headers,
             ada.token);
    EXPECT_EQ(get.status, c.status);
    EXPECT_EQ(get.header("Content-Range"), c.contentRange);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HostedRestCountCases,
    ::testing::Values(CountCase{"allOwnRows", "", "count=exact", 200, "0-2/3"},
                      CountCase{"filtered", "role=eq.user", "count=exact", 200, "0-1/2"},
                      CountCase{"aPageOfThem", "limit=1", "count=exact", 206, "0-0/3"},
                      CountCase{"aLaterPage", "limit=1&offset=2", "count=exact", 206, "2-2/3"},
                      CountCase{"noneMatch", "role=eq.system", "count=exact", 200, "*/0"},
                      CountCase{"withOtherPreferences", "", "return=representation, count=exact", 200,
                                "0-2/3"},
                      CountCase{"noCountAsked", "", "", 200, "0-2/*"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HostedRestCount, AnotherUsersRowsAreNotCounted)
{
    const WireAnswer head = send("HEAD", countedTable, {}, {{"Prefer", "count=exact"}}, bob.token);
    EXPECT_EQ(head.status, 200);
    EXPECT_EQ(head.header("Content-Range"), "0-0/1");
}

TEST_F(HostedRestCount, ASignedOutCallerCountsNothing)
{
    const WireAnswer head = send("HEAD", countedTable, {}, {{"Prefer", "count=exact"}});
    EXPECT_EQ(head.status, 200);
    EXPECT_EQ(head.header("Content-Range"), "*/0");
}

TEST_F(HostedRestCount, AHeadOnAnUnknownTableIsItsErrorStatusWithoutABody)
{
    const WireAnswer head =
        send("HEAD", QStringLiteral("/rest/v1/no_such_table"), {}, {{"Prefer", "count=exact"}}, ada.token);
    EXPECT_EQ(head.status, 404);
    EXPECT_TRUE(head.body.isEmpty());
}

// The identity a friend finds ---------------------------------------------------------------

class HostedIdentity : public HostedFormTest
{
protected:
    // Signs an account up under `displayName` and asks for its identity as the app does.
    Json identityOf(const QString& email, const QString& displayName)
    {
        const Json signUpBody{{"email", email.toStdString()},
                              {"password", "correct horse 9"},
                              {"data", {{"display_name", displayName.toStdString()}}}};
        const WireAnswer signedUp =
            send("POST", QStringLiteral("/auth/v1/signup"), QByteArray::fromStdString(signUpBody.dump()));
        EXPECT_EQ(signedUp.status, 200);
        return ensure(QString::fromStdString(signedUp.json().value("access_token", "")));
    }
    Json ensure(const QString& token)
    {
        const WireAnswer answer =
            send("POST", QStringLiteral("/rest/v1/rpc/ensure_plumora_identity"), "{}", {}, token);
        EXPECT_EQ(answer.status, 200);
        EXPECT_TRUE(answer.header("Content-Type").startsWith("application/json"));
        return answer.json();
    }

    // What a friend types must parse: a letter first, then a-z 0-9 _ - ., 3-20 in all, and a
    // number of at most four digits.
    static bool parsesAsFriendId(const Json& identity)
    {
        static const QRegularExpression username(QStringLiteral("^[a-z][a-z0-9_.-]{2,19}$"));
        const Json& row = identity.at(0);
        const int discriminator = row.at("plumora_discriminator").get<int>();
        return username.match(QString::fromStdString(row.at("plumora_username").get<std::string>()))
                   .hasMatch() &&
               discriminator >= 0 && discriminator <= 9999;
    }
};

struct IdentityNameCase
{
    const char* name;
    const char* displayName;
    const char* username;
};

class HostedIdentityNames : public HostedIdentity, public ::testing::WithParamInterface<IdentityNameCase>
{
};

TEST_P(HostedIdentityNames, TheUsernameIsOneAFriendCanType)
{
    const IdentityNameCase& c = GetParam();
    const Json identity = identityOf(QStringLiteral("someone@example.com"), QString::fromUtf8(c.displayName));
    ASSERT_EQ(identity.size(), 1u);
    EXPECT_EQ(identity[0].value("plumora_username", ""), c.username);
    EXPECT_EQ(identity[0].value("plumora_discriminator", 0), 1001);
    EXPECT_TRUE(parsesAsFriendId(identity)) << identity.dump();
}

INSTANTIATE_TEST_SUITE_P(Cases, HostedIdentityNames,
                         ::testing::Values(IdentityNameCase{"accentsFolded", "Zoë Ng", "zoeng"},
                                           IdentityNameCase{"spacesDropped", "Ada Lovelace", "adalovelace"},
                                           IdentityNameCase{"punctuationOfThePolicyKept",
                                                            "Jean-Luc O'Neil_Jr.", "jean-luconeil_jr."},
                                           IdentityNameCase{"aLetterFirst", "42 _Wallaby", "wallaby"},
                                           IdentityNameCase{"twentyAtMost", "Bartholomew Featherstonehaugh",
                                                            "bartholomewfeatherst"},
                                           IdentityNameCase{"noLatinLetters", "李小龍", "friend"},
                                           IdentityNameCase{"tooShort", "Al", "friend"},
                                           IdentityNameCase{"fullWidthFolded", "Ｍｉｋａ", "mika"},
                                           IdentityNameCase{"noName", "", "friend"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HostedIdentity, TheSameNameIsNumberedAndAnAssignedIdentityIsKept)
{
    const Json first = identityOf(QStringLiteral("zoe@example.com"), QStringLiteral("Zoë Ng"));
    const Json second = identityOf(QStringLiteral("zoe2@example.com"), QStringLiteral("zoe ng"));
    EXPECT_EQ(second[0].value("plumora_username", ""), "zoeng");
    EXPECT_EQ(second[0].value("plumora_discriminator", 0), 1002);

    // A row assigned before the rules narrowed stays as it is: a username never changes.
    const Account older = signUp(QStringLiteral("older@example.com"));
    backend->rest().putRow(QStringLiteral("plumora_identities"),
                           Json{{"user_id", older.userId.toStdString()},
                                {"plumora_username", "zoëngwithaverylongname"},
                                {"plumora_discriminator", 1003}});
    EXPECT_EQ(ensure(older.token), Json::parse(R"([{"plumora_username":"zoëngwithaverylongname",
                                                    "plumora_discriminator":1003}])"));
    EXPECT_EQ(identityOf(QStringLiteral("zoe3@example.com"), QStringLiteral("Zoe Ng"))[0].value(
                  "plumora_discriminator", 0),
              1003)
        << "another name's holder takes no number from this one";
}

TEST_F(HostedIdentity, NumbersStayWithinFourDigitsAndAFullNameGetsAVariant)
{
    // Every number of "friend" but 0 is held; the next one wraps round to it.
    for (int discriminator = 1; discriminator <= 9999; ++discriminator)
        backend->rest().putRow(
            QStringLiteral("plumora_identities"),
            Json{{"user_id", QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString()},
                 {"plumora_username", "friend"},
                 {"plumora_discriminator", discriminator}});
    const Json wrapped = identityOf(QStringLiteral("a@example.com"), QString());
    EXPECT_EQ(wrapped, Json::parse(R"([{"plumora_username":"friend","plumora_discriminator":0}])"));
    const Json variant = identityOf(QStringLiteral("b@example.com"), QString());
    EXPECT_EQ(variant, Json::parse(R"([{"plumora_username":"friend_2","plumora_discriminator":1001}])"));
    EXPECT_TRUE(parsesAsFriendId(variant));
}

// A friend's ID is found however the program let the person type it.
TEST_F(HostedIdentity, ALookupCleansTheTypedIDAsTheProgramDoes)
{
    ASSERT_EQ(identityOf(QStringLiteral("maren@example.com"), QStringLiteral("Maren")),
              Json::parse(R"([{"plumora_username":"maren","plumora_discriminator":1001}])"));
    const Account asker = signUp(QStringLiteral("ada@example.com"));
    const auto lookUp = [&](const char* typed) {
        const Json body{{"target_id", typed}};
        const WireAnswer answer = send("POST", QStringLiteral("/rest/v1/rpc/lookup_user_by_plumora_id"),
                                       QByteArray::fromStdString(body.dump()), {}, asker.token);
        EXPECT_EQ(answer.status, 200) << typed;
        return answer.json();
    };
    for (const char* typed :
         {"maren#1001", "@maren#1001", " Maren#1001 ", "\u201cmaren#1001\u201d", "@MAREN#1001"}) {
        const Json found = lookUp(typed);
        ASSERT_EQ(found.size(), 1u) << typed << " " << found.dump();
        EXPECT_EQ(found[0].value("username", ""), "maren") << typed;
    }
    EXPECT_EQ(lookUp("maren#1002"), Json::array());
    EXPECT_EQ(lookUp("@@maren#1001"), Json::array()) << "only one leading @ is the ID's mark";
}

// Speech before sign-in ----------------------------------------------------------------------

class HostedSignedOutSpeech : public HostedFormTest
{
protected:
    WireAnswer speak(const char* text, const QString& bearer = {})
    {
        const Json body{{"text", text}, {"voice_id", "en"}, {"request_kind", "timed"}};
        return send("POST", QStringLiteral("/functions/v1/ai-tts"), QByteArray::fromStdString(body.dump()),
                    {}, bearer);
    }
    // Counts against the rate like any line, and is refused before any speaking.
    WireAnswer speakNothing(const QString& bearer = {})
    {
        return send("POST", QStringLiteral("/functions/v1/ai-tts"), R"({"text":"x"})", {}, bearer);
    }
};

TEST_F(HostedSignedOutSpeech, TheInstallKeyAloneIsSpokenToUpToItsRate)
{
    const WireAnswer first = speak("Hello there.");
    ASSERT_EQ(first.status, 200) << first.body.toStdString();
    const Json spoken = first.json();
    EXPECT_FALSE(spoken.value("audio_base64", "").empty());
    EXPECT_EQ(spoken.at("alignment").at("characters").size(), QByteArray("Hello there.").size());

    for (int line = 1; line < LocalSpeechFunction::signedOutLinesPerMinute; ++line)
        ASSERT_EQ(speakNothing().status, 400);
    const WireAnswer over = speak("Hello again.");
    EXPECT_EQ(over.status, 429);
    EXPECT_EQ(over.json(), Json::parse(R"({"error":"rate_limited"})"));
    EXPECT_EQ(over.header("Retry-After"), "3");

    // A signed-in caller is not held to the signed-out rate.
    const Account ada = signUp(QStringLiteral("ada@example.com"));
    EXPECT_EQ(speakNothing(ada.token).status, 400);

    clock.advance(std::chrono::seconds(3));
    EXPECT_EQ(speak("Hello again.").status, 200);
    EXPECT_EQ(speak("And again.").status, 429);
}

// Downloads with the caller's token ---------------------------------------------------------

class HostedStorageDownload : public HostedFormTest
{
protected:
    void SetUp() override
    {
        HostedFormTest::SetUp();
        ada = signUp(QStringLiteral("ada@example.com"));
        bob = signUp(QStringLiteral("bob@example.com"));
        for (const QString& bucket : {QStringLiteral("avatars"), QStringLiteral("feedback-attachments")}) {
            const WireAnswer uploaded = send(
                "POST", QStringLiteral("/storage/v1/object/%1/%2/note.png").arg(bucket, ada.userId),
                "png bytes", {{"Content-Type", "image/png"}, {"cache-control", "max-age=60"}}, ada.token);
            ASSERT_EQ(uploaded.status, 200) << uploaded.body.toStdString();
        }
    }

    QString object(const char* route, const char* bucket, const QString& path) const
    {
        return QStringLiteral("/storage/v1/object/%1%2/%3")
            .arg(QLatin1String(route), QLatin1String(bucket), path);
    }

    Account ada;
    Account bob;
};

TEST_F(HostedStorageDownload, TheOwnerDownloadsThroughEitherAddress)
{
    for (const char* route : {"", "authenticated/"})
        for (const char* bucket : {"avatars", "feedback-attachments"}) {
            const WireAnswer got =
                send("GET", object(route, bucket, ada.userId + "/note.png"), {}, {}, ada.token);
            EXPECT_EQ(got.status, 200) << route << bucket;
            EXPECT_EQ(got.body, "png bytes") << route << bucket;
            EXPECT_EQ(got.header("Content-Type"), "image/png") << route << bucket;
            EXPECT_EQ(got.header("Cache-Control"), "max-age=60") << route << bucket;
        }
}

struct DownloadRefusalCase
{
    const char* name;
    const char* bucket;
    const char* path; // "{ada}" stands for Ada's folder
    bool asBob;       // else signed out
    const char* statusCode;
    const char* error;
    const char* message;
};

class HostedStorageRefusals : public HostedStorageDownload,
                              public ::testing::WithParamInterface<DownloadRefusalCase>
{
};

TEST_P(HostedStorageRefusals, AnObjectOutsideTheCallersRowsIsNotThere)
{
    const DownloadRefusalCase& c = GetParam();
    const QString path = QString::fromLatin1(c.path).replace(QStringLiteral("{ada}"), ada.userId);
    for (const char* route : {"", "authenticated/"}) {
        const WireAnswer got =
            send("GET", object(route, c.bucket, path), {}, {}, c.asBob ? bob.token : QString());
        EXPECT_EQ(got.status, 400) << route;
        EXPECT_EQ(got.json(),
                  (Json{{"statusCode", c.statusCode}, {"error", c.error}, {"message", c.message}}))
            << route;
        EXPECT_NE(got.body, "png bytes");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HostedStorageRefusals,
    ::testing::Values(DownloadRefusalCase{"anotherUsersObject", "avatars", "{ada}/note.png", true, "404",
                                          "not_found", "Object not found"},
                      DownloadRefusalCase{"anotherUsersPrivateObject", "feedback-attachments",
                                          "{ada}/note.png", true, "404", "not_found", "Object not found"},
                      DownloadRefusalCase{"signedOut", "avatars", "{ada}/note.png", false, "404", "not_found",
                                          "Object not found"},
                      DownloadRefusalCase{"anEmptySegment", "avatars", "{ada}//note.png", true, "400",
                                          "InvalidKey", "Invalid key"},
                      DownloadRefusalCase{"unknownBucket", "nope", "{ada}/note.png", true, "404",
                                          "Bucket not found", "Bucket not found"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HostedStorageDownload, AMissingObjectOfTheCallersOwnIsNotFound)
{
    const WireAnswer got =
        send("GET", object("authenticated/", "avatars", ada.userId + "/other.png"), {}, {}, ada.token);
    EXPECT_EQ(got.status, 400);
    EXPECT_EQ(got.json().value("statusCode", ""), "404");
}

// Sent as written: an HTTP client would resolve the dots before sending.
TEST_F(HostedStorageDownload, APathLeavingTheCallersFolderIsAnInvalidKey)
{
    for (const char* route : {"", "authenticated/"}) {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, server->port());
        ASSERT_TRUE(socket.waitForConnected(5000));
        const QByteArray target =
            object(route, "avatars", bob.userId + "/../" + ada.userId + "/note.png").toUtf8();
        socket.write("GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\napikey: " + hostedFormKey +
                     "\r\nAuthorization: Bearer " + bob.token.toLatin1() + "\r\nConnection: close\r\n\r\n");
        QByteArray answer;
        waitUntil([&] {
            answer += socket.readAll();
            return socket.state() == QAbstractSocket::UnconnectedState || answer.contains("}");
        });
        EXPECT_TRUE(answer.startsWith("HTTP/1.1 400")) << answer.toStdString();
        EXPECT_TRUE(answer.contains(R"("error":"InvalidKey")")) << answer.toStdString();
        EXPECT_FALSE(answer.contains("png bytes"));
    }
}

} // namespace
} // namespace plumora::testing
