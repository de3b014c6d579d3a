// The community send function's decisions over the real loopback server: a repeat of the same
// text is suppressed with the earlier message, and an author who sends too fast waits.

#include "HostedFormFixture.h"
#include "PlumoraAppSupport/Json.h"
#include "PlumoraLocalBackend/Rest/LocalCommunitySendRule.h"
#include "PlumoraLocalBackend/Rest/LocalRestService.h"

#include <QUuid>

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

using Rule = LocalCommunitySendRule;

class HostedCommunitySend : public HostedFormTest
{
protected:
    void SetUp() override
    {
        HostedFormTest::SetUp();
        ada = signUp(QStringLiteral("ada@example.com"));
        const Json profile{{"id", ada.userId.toStdString()}, {"display_name", "Ada"}};
        ASSERT_EQ(send("POST", QStringLiteral("/rest/v1/profiles?on_conflict=id"),
                       QByteArray::fromStdString(profile.dump()),
                       {{"Prefer", "resolution=merge-duplicates,return=minimal"}}, ada.token)
                      .status,
                  201);
    }

    // One send as the community client makes it: one object asked for.
    WireAnswer sendMessage(const char* body, const char* channel = "general", QString requestId = {},
                           const Account* author = nullptr)
    {
        if (requestId.isEmpty())
            requestId = QUuid::createUuid().toString(QUuid::WithoutBraces);
        const Json arguments{
            {"p_channel_id", channel}, {"p_body", body}, {"p_client_request_id", requestId.toStdString()}};
        return send("POST", QStringLiteral("/rest/v1/rpc/plumora_send_community_chat_message"),
                    QByteArray::fromStdString(arguments.dump()),
                    {{"Accept", "application/vnd.pgrst.object+json"}}, (author ? *author : ada).token);
    }

    std::size_t stored() const { return backend->rest().rows(QStringLiteral("chat_messages")).size(); }

    Account ada;
};

TEST_F(HostedCommunitySend, TheSameTextAgainSoonIsSuppressedWithTheEarlierMessage)
{
    const WireAnswer first = sendMessage("hello all");
    ASSERT_EQ(first.status, 200) << first.body.toStdString();
    const Json sent = first.json();
    ASSERT_EQ(sent.value("decision", ""), "sent");

    clock.advance(std::chrono::seconds(12));
    const WireAnswer again = sendMessage("  hello all ");
    EXPECT_EQ(again.status, 200);
    const Json suppressed = again.json();
    EXPECT_EQ(suppressed.value("decision", ""), "duplicate_suppressed");
    EXPECT_EQ(suppressed.value("retry_after_seconds", 0), Rule::duplicateWindowSeconds - 12);
    EXPECT_EQ(suppressed.value("message_id", Json()), sent.value("message_id", Json()));
    EXPECT_EQ(suppressed.value("message_body", ""), "hello all");
    EXPECT_EQ(suppressed.value("author_display_name", ""), "Ada");
    EXPECT_EQ(stored(), 1u);

    // Elsewhere, or once the while has passed, the same text is a new message.
    EXPECT_EQ(sendMessage("hello all", "support").json().value("decision", ""), "sent");
    clock.advance(std::chrono::seconds(Rule::duplicateWindowSeconds - 12));
    EXPECT_EQ(sendMessage("hello all").json().value("decision", ""), "sent");
    EXPECT_EQ(stored(), 3u);
}

TEST_F(HostedCommunitySend, ARepeatedRequestIsStillAReplayNotADuplicate)
{
    const QString requestId = QUuid::createUuid().toString(QUuid::WithoutBraces);
    ASSERT_EQ(sendMessage("once", "general", requestId).json().value("decision", ""), "sent");
    EXPECT_EQ(sendMessage("once", "general", requestId).json().value("decision", ""), "idempotent_replay");
    EXPECT_EQ(stored(), 1u);
}

TEST_F(HostedCommunitySend, TooManyInTheWindowWaitUntilTheOldestLeavesIt)
{
    for (int index = 0; index < Rule::messagesPerRateWindow; ++index) {
        ASSERT_EQ(sendMessage(QByteArray::number(index).constData()).json().value("decision", ""), "sent");
        clock.advance(std::chrono::seconds(2));
    }
    // The first went out 10 s ago.
    const WireAnswer limited = sendMessage("one more");
    EXPECT_EQ(limited.status, 200);
    const Json answer = limited.json();
    EXPECT_EQ(answer.value("decision", ""), "rate_limited");
    EXPECT_EQ(answer.value("retry_after_seconds", 0),
              Rule::rateWindowSeconds - 2 * Rule::messagesPerRateWindow);
    EXPECT_TRUE(answer.at("message_id").is_null());
    EXPECT_EQ(stored(), std::size_t(Rule::messagesPerRateWindow));

    clock.advance(std::chrono::seconds(answer.value("retry_after_seconds", 0)));
    EXPECT_EQ(sendMessage("one more").json().value("decision", ""), "sent");
    EXPECT_EQ(sendMessage("and another").json().value("decision", ""), "rate_limited");
}

TEST_F(HostedCommunitySend, AnotherAuthorIsNotHeldByAdasSends)
{
    for (int index = 0; index < Rule::messagesPerRateWindow; ++index)
        ASSERT_EQ(sendMessage(QByteArray::number(index).constData()).json().value("decision", ""), "sent");
    const Account bob = signUp(QStringLiteral("bob@example.com"));
    const Json profile{{"id", bob.userId.toStdString()}, {"display_name", "Bob"}};
    ASSERT_EQ(send("POST", QStringLiteral("/rest/v1/profiles"), QByteArray::fromStdString(profile.dump()), {},
                   bob.token)
                  .status,
              201);
    const WireAnswer bobs = sendMessage("0", "general", {}, &bob);
    EXPECT_EQ(bobs.json().value("decision", ""), "sent") << bobs.body.toStdString();
}

} // namespace
} // namespace plumora::testing
