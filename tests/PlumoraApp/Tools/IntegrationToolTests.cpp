#include "IntegrationsTestFixture.h"

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

using IntegrationTools = IntegrationsTest;

const char* const notConnectedGmail =
    "Gmail isn't connected yet. Offer to connect it \u2014 if the user agrees, call "
    "connect_integration with toolkit 'gmail'.";

MacAgentToolResult withToolkit(MacAgentToolResult result, const char* toolkit)
{
    result.data = {{QStringLiteral("toolkit"), QString::fromLatin1(toolkit)}};
    return result;
}

TEST_F(IntegrationTools, AToolkitIsTrimmedLowerCasedAndAtMostSixtyCharacters)
{
    buildSignedIn();
    ASSERT_TRUE(session().integrations().empty());
    composio.listActions = ScriptedReply::json(Json{{"actions", Json::array({"GMAIL_SEND_EMAIL"})}});
    const MacAgentToolResult listed = call(QStringLiteral("use_integration"), R"({"toolkit":"  GMail\n"})");
    EXPECT_EQ(listed.status, QStringLiteral("completed"));
    EXPECT_EQ(composio.actions("list_actions").at(0),
              (Json{{"action", "list_actions"}, {"toolkit", "gmail"}}));
    EXPECT_EQ(listed.data.at(QStringLiteral("actions")), QStringLiteral(R"(["GMAIL_SEND_EMAIL"])"));
    EXPECT_EQ(
        listed.spokenSummary,
        QStringLiteral("Available Gmail actions are in the result. Call use_integration again with `action` "
                       "set to the chosen slug and `arguments` as a JSON object string of its parameters."));

    const std::string sixtyOne(61, 'a');
    const std::string sixty(60, 'a');
    EXPECT_EQ(
        call(QStringLiteral("use_integration"), (R"({"toolkit":")" + sixtyOne + R"("})").c_str()).status,
        QStringLiteral("invalid_toolkit"));
    EXPECT_EQ(call(QStringLiteral("use_integration"), (R"({"toolkit":")" + sixty + R"("})").c_str()).status,
              QStringLiteral("completed"));
}

TEST_F(IntegrationTools, AnUnknownToolkitIsNamedAsSentWithTheListedSlugsSorted)
{
    composio.list = ScriptedReply::json(integrationsList({gmail("ACTIVE"), calendar()}));
    buildSignedIn();
    const std::vector<ToolRefusalCase> cases{
        {"use_integration", R"({"toolkit":" Notion "})",
         toolFailure("invalid_toolkit",
                     "Unknown integration ' Notion '. Valid values: gmail, googlecalendar.")},
        {"use_integration", R"({})",
         toolFailure("invalid_toolkit", "Unknown integration ''. Valid values: gmail, googlecalendar.")},
        {"connect_integration", R"({"toolkit":42})",
         toolFailure("invalid_toolkit", "Unknown integration ''. Valid values: gmail, googlecalendar.")},
    };
    for (const ToolRefusalCase& row : cases) {
        SCOPED_TRACE(row.parameters);
        EXPECT_EQ(call(QString::fromLatin1(row.name), row.parameters), row.expected);
    }
    EXPECT_TRUE(composio.actions("list_actions").empty());
}

TEST_F(IntegrationTools, TheLastListDecidesBeforeAnythingIsSent)
{
    composio.list = ScriptedReply::json(integrationsList({gmail("INITIATED"), calendar("EXPIRED")}));
    buildSignedIn();
    EXPECT_EQ(call(QStringLiteral("use_integration"), R"({"toolkit":"gmail"})"),
              withToolkit(toolFailure("not_connected", notConnectedGmail), "gmail"));
    EXPECT_EQ(
        call(QStringLiteral("use_integration"), R"({"toolkit":"googlecalendar","action":"x"})"),
        withToolkit(
            toolFailure("needs_reconnect",
                        "Google Calendar's connection expired. Offer to reconnect it \u2014 if the user "
                        "agrees, call connect_integration with toolkit 'googlecalendar'."),
            "googlecalendar"));
    EXPECT_EQ(composio.actions("list_actions").size() + composio.actions("execute").size(), 0u);
}

TEST_F(IntegrationTools, ArgumentsThatAreNotAnObjectAreRefusedHereAndTheActionIsUpperCased)
{
    composio.list = ScriptedReply::json(integrationsList({gmail("ACTIVE")}));
    buildSignedIn();
    const MacAgentToolResult refused = toolFailure(
        "bad_arguments", "`arguments` must be a JSON object string, e.g. {\"query\":\"is:unread\"}. Fix "
                         "it and retry.");
    for (const char* parameters : {R"({"toolkit":"gmail","action":"send","arguments":"[1,2]"})",
                                   R"({"toolkit":"gmail","action":"send","arguments":"42"})",
                                   R"({"toolkit":"gmail","action":"send","arguments":"{query"})"}) {
        SCOPED_TRACE(parameters);
        EXPECT_EQ(call(QStringLiteral("use_integration"), parameters), refused);
    }
    EXPECT_TRUE(composio.actions("execute").empty());

    composio.execute = ScriptedReply::json(Json{{"successful", true}, {"data", {{"id", "m1"}}}});
    const MacAgentToolResult done = call(
        QStringLiteral("use_integration"),
        R"({"toolkit":"gmail","action":" gmail_fetch_emails ","arguments":" {\"query\":\"is:unread\"} "})");
    EXPECT_EQ(done, (MacAgentToolResult{true,
                                        QStringLiteral("completed"),
                                        QStringLiteral("Done."),
                                        {{QStringLiteral("result"), QStringLiteral(R"({"id":"m1"})")}},
                                        {}}));
    EXPECT_EQ(composio.actions("execute").at(0), (Json{{"action", "execute"},
                                                       {"toolkit", "gmail"},
                                                       {"toolSlug", "GMAIL_FETCH_EMAILS"},
                                                       {"arguments", {{"query", "is:unread"}}}}));

    call(QStringLiteral("use_integration"), R"({"toolkit":"gmail","action":"send","arguments":{"a":1}})");
    EXPECT_EQ(composio.actions("execute").at(1).at("arguments"), Json::object())
        << "an object value is no text";
}

struct MappingCase
{
    const char* reply;
    MacAgentToolResult expected;
};

TEST_F(IntegrationTools, EveryFailedReplyMapsToItsOwnAnswer)
{
    composio.list = ScriptedReply::json(integrationsList({gmail("ACTIVE")}));
    buildSignedIn();
    const std::vector<MappingCase> cases{
        {R"({"successful":true})", {true, QStringLiteral("completed"), QStringLiteral("Done."), {}, {}}},
        {R"({"successful":false,"error":"not_connected"})",
         withToolkit(toolFailure("not_connected", notConnectedGmail), "gmail")},
        {R"({"successful":false,"error":"needs_reconnect"})",
         withToolkit(toolFailure("needs_reconnect",
                                 "Gmail's connection expired. Offer to reconnect it \u2014 if the "
                                 "user agrees, call connect_integration with toolkit 'gmail'."),
                     "gmail")},
        {R"({"successful":false,"error":"tool_timeout"})",
         toolFailure("tool_timeout", "The Gmail request took too long. Try again.")},
        {R"({"successful":false,"error":"tool_not_allowed"})",
         toolFailure("tool_not_allowed",
                     "That Gmail action is blocked for safety. Tell the user it isn't available.")},
        {R"({"successful":false,"error":"bad_arguments: recipient_email is required"})",
         toolFailure("bad_arguments", "bad_arguments: recipient_email is required")},
        {R"({"successful":false,"error":"quota"})",
         toolFailure("integration_error", "The Gmail request didn't work: quota")},
        {R"({"successful":false})",
         toolFailure("integration_error", "The Gmail request didn't work: unknown_error")},
        {R"({"successful":true,"data":{"truncated":true,"text":"first"}})",
         {true,
          QStringLiteral("completed"),
          QStringLiteral("Done."),
          {{QStringLiteral("result"), QStringLiteral("[truncated] first")}},
          {}}},
    };
    for (const MappingCase& row : cases) {
        SCOPED_TRACE(row.reply);
        composio.execute = ScriptedReply::json(Json::parse(row.reply));
        EXPECT_EQ(
            call(QStringLiteral("use_integration"), R"({"toolkit":"gmail","action":"GMAIL_SEND_EMAIL"})"),
            row.expected);
    }
    EXPECT_TRUE(journal.named("integration_tool_failed").empty());
}

TEST_F(IntegrationTools, AnUnknownActionIsUnreportedOtherFailuresAreJournalledWithoutTheirWords)
{
    composio.list = ScriptedReply::json(integrationsList({gmail("ACTIVE")}));
    buildSignedIn();
    composio.execute = ScriptedReply::json(Json{{"error", "unknown_tool"}}, 404);
    EXPECT_EQ(call(QStringLiteral("use_integration"), R"({"toolkit":"gmail","action":"GMAIL_DANCE"})"),
              toolFailure("unknown_action",
                          "That action doesn't exist for Gmail. Call use_integration with only "
                          "`toolkit` to list valid actions, then retry."));
    EXPECT_TRUE(journal.named("integration_tool_failed").empty());

    composio.listActions =
        ScriptedReply::json(Json{{"error", "upstream"}, {"message", "ada@example.com"}}, 502);
    EXPECT_EQ(call(QStringLiteral("use_integration"), R"({"toolkit":"gmail"})"),
              toolFailure("integration_error", "The Gmail request failed. Try again in a moment."));
    const auto failed = journal.named("integration_tool_failed");
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(failed[0].level, PlumoraDiagnosticsLogLevel::warning);
    EXPECT_EQ(failed[0].metadata,
              (DiagnosticsMetadata{{QStringLiteral("toolkit"), QStringLiteral("gmail")},
                                   {QStringLiteral("phase"), QStringLiteral("list_actions")},
                                   {QStringLiteral("error"), QStringLiteral("upstream")}}));
}

TEST_F(IntegrationTools, ConnectStartsTheFlowUnlessTheAppIsConnected)
{
    composio.list = ScriptedReply::json(integrationsList({gmail("ACTIVE"), calendar("EXPIRED")}));
    buildSignedIn();
    EXPECT_EQ(call(QStringLiteral("connect_integration"), R"({"toolkit":"gmail"})"),
              (MacAgentToolResult{true,
                                  QStringLiteral("completed"),
                                  QStringLiteral("Gmail is already connected."),
                                  {{QStringLiteral("toolkit"), QStringLiteral("gmail")}},
                                  {}}));
    EXPECT_EQ(session().offerPhase(), IntegrationsSession::OfferPhase::idle());
    EXPECT_EQ(call(QStringLiteral("connect_integration"), R"({"toolkit":"googlecalendar"})"),
              (MacAgentToolResult{
                  true,
                  QStringLiteral("completed"),
                  QStringLiteral("Opening the Google Calendar authorization page in the user's browser "
                                 "\u2014 tell them to approve it there; a confirmation appears when it "
                                 "completes."),
                  {{QStringLiteral("toolkit"), QStringLiteral("googlecalendar")}},
                  {}}));
    EXPECT_EQ(session().offerPhase(),
              IntegrationsSession::OfferPhase::awaitingOAuth(QStringLiteral("googlecalendar")));
}

TEST_F(IntegrationTools, TheFeatureTurnedOffAnswersEveryCall)
{
    buildSignedIn();
    setComposio(PlumoraFeatureAvailability::off);
    for (const char* tool : {"use_integration", "connect_integration"}) {
        SCOPED_TRACE(tool);
        EXPECT_EQ(call(QString::fromLatin1(tool), R"({"toolkit":"gmail"})"),
                  toolFailure("integrations_disabled", "App integrations are turned off right now."));
    }
}

} // namespace
} // namespace plumora::testing
