#include "PlumoraApp/Browser/BrowserAgentObservation.h"
#include "PlumoraApp/Browser/BrowserAgentRunner.h"
#include "PlumoraApp/Browser/BrowserAgentScript.h"
#include "PlumoraApp/Browser/BrowserAgentSession.h"
#include "PlumoraApp/Browser/BrowserAgentTools.h"
#include "PlumoraAppSupport/Json.h"
#include "TestSupport/QtPrinters.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

using namespace BrowserAgentObservation;

QJsonObject object(const char* json)
{
    return QJsonDocument::fromJson(json).object();
}

// The tool table.

TEST(BrowserAgentToolTable, NineteenToolsEndingInDoneWithRequiredOnlyWhereSomethingIsRequired)
{
    const OrderedJson& tools = browserAgentTools();
    ASSERT_EQ(tools.size(), 19u);
    EXPECT_EQ(tools.back().at("name"), "done");
    for (const OrderedJson& tool : tools) {
        const OrderedJson& schema = tool.at("input_schema");
        const std::string name = tool.at("name");
        if (schema.contains("required")) {
            EXPECT_FALSE(schema.at("required").empty()) << name;
        }
        for (const auto& [property, value] : schema.at("properties").items())
            EXPECT_EQ(value.contains("enum"), name == "scroll" && property == "direction") << name;
    }
    EXPECT_EQ(tools.at(1).at("input_schema").dump(), R"({"type":"object","properties":{}})");
    EXPECT_FALSE(tools.at(15).at("input_schema").contains("required")) << "wait_for";
    EXPECT_EQ(tools.at(14).at("input_schema").at("properties").at("direction").at("enum").dump(),
              R"(["up","down","left","right"])");
    EXPECT_NE(tools.at(10)
                  .at("input_schema")
                  .at("properties")
                  .at("selector")
                  .at("description")
                  .get<std::string>()
                  .find("button:contains(\"Log in\")"),
              std::string::npos);
    EXPECT_EQ(browserAgentFunctionTools().at(0).at("function").at("parameters"),
              tools.at(0).at("input_schema"));
}

TEST(BrowserAgentRequest, TheBodyHoldsExactlyMessagesAndTools)
{
    const QJsonArray messages{QJsonObject{{"role", "user"}, {"content", "Find the opening hours"}}};
    const QJsonObject body = QJsonDocument::fromJson(BrowserAgentRunner::requestBody(messages)).object();
    EXPECT_EQ(body.keys(), QStringList({"messages", "tools"}));
    EXPECT_EQ(body.value("messages").toArray(), messages);
    EXPECT_EQ(body.value("tools").toArray().size(), 19);
}

// The model reads a tool's schema in the order it is written: each object's members and the
// parameters go out as declared (scroll's direction before its amount), not sorted by name.
TEST(BrowserAgentRequest, TheToolsGoOutInDeclarationOrder)
{
    const QByteArray body = BrowserAgentRunner::requestBody(QJsonArray{});
    EXPECT_TRUE(
        body.startsWith(R"({"messages":[],"tools":[{"type":"function","function":{"name":"navigate",)"))
        << body.left(120).toStdString();
    EXPECT_TRUE(body.contains(
        R"({"type":"function","function":{"name":"scroll","description":"Scroll the page viewport or a )"
        R"(scrollable element.","parameters":{"type":"object","properties":{"direction":{"type":"string",)"
        R"("description":"The direction to scroll.","enum":["up","down","left","right"]},"amount":{)"
        R"("type":"number","description":"Optional amount of pixels to scroll. Defaults to half the )"
        R"(viewport height."},"selector":{"type":"string",)"))
        << body.toStdString();
}

// The page script's prelude.

TEST(BrowserAgentScriptPrelude, TheRequestGoesInAsStringLiteralsOrNull)
{
    const QString script = browserAgentScript("click", QStringLiteral("a\"b</script>"), std::nullopt);
    EXPECT_TRUE(script.startsWith(
        "(() => {\n  const specRaw = \"a\\\"b</script>\";\n  const actionKind = \"click\";\n"
        "  const value = null;\n"))
        << script.left(120).toStdString();
    EXPECT_TRUE(script.trimmed().endsWith("})()"));
    EXPECT_EQ(javaScriptStringLiteral(QString(QChar(0x2028))), "\"\\u2028\"");
}

// Observation and shaping.

TEST(BrowserPageObservation, AnEmptySnapshotHasThePageAndTheAddressOnly)
{
    EXPECT_EQ(pageObservationSummary({}, false), "Page: Untitled\n\nURL: none");
    EXPECT_EQ(pageObservationSummary({}, true), "Page: Untitled\n\nURL: none\n\nReadable text:\n");
}

TEST(BrowserPageObservation, TheReadableTextPreviewIsCutAfter2500Characters)
{
    const QString exact(2500, u'a');
    QJsonObject snapshot{{"readableText", exact}};
    EXPECT_TRUE(pageObservationSummary(snapshot, false).endsWith("Readable text preview:\n" + exact));
    snapshot["readableText"] = exact + "b";
    EXPECT_TRUE(pageObservationSummary(snapshot, false).endsWith("Readable text preview:\n" + exact + "..."));
    snapshot["selection"] = QString(1201, u's');
    EXPECT_TRUE(
        pageObservationSummary(snapshot, false).contains("Selected text: " + QString(1200, u's') + "...\n"));
}

TEST(BrowserPageObservation, ElementLinesNeedANumericRef)
{
    EXPECT_EQ(elementSummaryLine(object(R"({"ref":"3","tag":"a"})")), std::nullopt);
    EXPECT_EQ(elementSummaryLine({}), std::nullopt);
    EXPECT_EQ(elementSummaryLine(object(R"({"ref":3,"tag":"a","role":"link","name":"Docs",
                                  "rect":{"x":10.5,"y":-10.5,"width":40,"height":12},"selector":"#docs"})")),
              QString("[ref=3] a link \"Docs\" x:11 y:-11 w:40 h:12 selector=#docs"));
    EXPECT_EQ(elementSummaryLine(object(R"({"ref":1})")),
              QString("[ref=1] element (no label) x:0 y:0 w:0 h:0"));
}

TEST(BrowserPageObservation, TabLines)
{
    EXPECT_EQ(tabSnapshotSummary({}), "No Browser Workspace tabs are open.");
    EXPECT_EQ(tabSnapshotSummary(QJsonArray{object(R"({"index":1,"isActive":true,"title":"Docs",
                                                      "url":"https://a.test/","canGoBack":true})")}),
              "Browser tabs:\n1. active Docs — https://a.test/ (back, no-forward)");
}

TEST(BrowserModelInput, NumbersAndIntegers)
{
    struct Row
    {
        const char* what;
        QJsonValue value;
        std::optional<qint64> integer;
    };
    const Row rows[] = {
        {"a padded decimal string", QJsonValue(" 42 "), 42},
        {"a plus sign", QJsonValue("+7"), 7},
        {"a decimal point", QJsonValue("4.0"), std::nullopt},
        {"a half rounds away from zero", QJsonValue(2.5), 3},
        {"a negative half", QJsonValue(-10.5), -11},
        {"letters", QJsonValue("two"), std::nullopt},
        {"a boolean", QJsonValue(true), std::nullopt},
        {"an overflow", QJsonValue(1e300), std::nullopt},
    };
    for (const Row& row : rows)
        EXPECT_EQ(intValue(row.value), row.integer) << row.what;
    EXPECT_EQ(numberString(QJsonValue(-10.5)), "-11");
    EXPECT_EQ(numberString(QJsonValue("5")), "0");
}

TEST(BrowserModelInput, ArgumentsAsTextOrObject)
{
    const QJsonObject expected{{"url", "https://a.test"}};
    EXPECT_EQ(parseArguments(object(R"({"function":{"arguments":"{\"url\":\"https://a.test\"}"}})")),
              expected);
    EXPECT_EQ(parseArguments(object(R"({"function":{"arguments":{"url":"https://a.test"}}})")), expected);
    EXPECT_EQ(parseArguments(object(R"({"function":{"arguments":"[1]"}})")), QJsonObject());
    EXPECT_EQ(parseArguments(object(R"({"function":{"arguments":"{broken"}})")), QJsonObject());
    EXPECT_EQ(parseArguments({}), QJsonObject());
}

TEST(BrowserModelInput, ImageMediaType)
{
    EXPECT_EQ(detectImageMediaType(QByteArray("\x89PNG\r\n\x1a\n", 8)), "image/png");
    EXPECT_EQ(detectImageMediaType(QByteArray("\x89PN", 3)), "image/jpeg");
}

// Pruning the screenshots.

TEST(BrowserScreenshotPruning, OnlyTheNewestImageMessageKeepsItsImages)
{
    const QJsonObject image{{"type", "image_url"},
                            {"image_url", QJsonObject{{"url", "data:image/jpeg;base64,AA=="}}}};
    const QJsonObject text{{"type", "text"}, {"text", "Goal: x"}};
    QJsonArray messages{QJsonObject{{"role", "system"}, {"content", "prompt"}},
                        QJsonObject{{"role", "user"}, {"content", QJsonArray{text, image}}},
                        QJsonObject{{"role", "user"}, {"content", QJsonArray{image}}},
                        QJsonObject{{"role", "user"}, {"content", QJsonArray{image, text}}}};
    BrowserAgentRunner::pruneOldScreenshots(messages, 1);
    const QJsonObject removed{{"type", "text"}, {"text", "(earlier screenshot removed to save space)"}};
    EXPECT_EQ(messages.at(1).toObject().value("content").toArray(), QJsonArray({text, removed}));
    EXPECT_EQ(messages.at(2).toObject().value("content").toArray(), QJsonArray({removed}));
    EXPECT_EQ(messages.at(3).toObject().value("content").toArray(), QJsonArray({image, text}));
}

// The research note and reading it back.

TEST(BrowserResearchNote, TheGoalLineIsOneLineOfAtMost80Characters)
{
    const QString goal81(81, u'g');
    EXPECT_EQ(BrowserAgentSession::noteGoalLine(goal81), QString(80, u'g') + "…");
    EXPECT_EQ(BrowserAgentSession::noteGoalLine(" two\nlines "), "two lines");
    EXPECT_EQ(BrowserAgentSession::researchNote("Find tea", "## Tea\n- green", false),
              "\U0001F4EC Research report for \"Find tea\"\n\n## Tea\n- green");
    EXPECT_EQ(BrowserAgentSession::researchNote("Find tea", "  ", true),
              "\U0001F4EC Couldn't finish researching \"Find tea\"");
}

TEST(BrowserResearchNote, ANoteReadsBackIntoItsReport)
{
    const QDateTime now = QDateTime::fromSecsSinceEpoch(1'700'000'000);
    const BrowserRunReport report = BrowserAgentSession::reportFromChatRow(
        "\U0001F4EC Research report for \"Find \"tea\"\"\n\n## Tea\n\n- green", now);
    EXPECT_EQ(report.goal, "Find \"tea\"");
    EXPECT_EQ(report.summary, "## Tea\n\n- green");
    EXPECT_FALSE(report.failed);
    const BrowserRunReport failed =
        BrowserAgentSession::reportFromChatRow("\U0001F4EC Couldn't finish it", now);
    EXPECT_EQ(failed.goal, "Research");
    EXPECT_EQ(failed.summary, "Couldn't finish it");
    EXPECT_TRUE(failed.failed);
    EXPECT_EQ(BrowserAgentSession::reportFromChatRow("plain", now).goal, "Research report");
}

TEST(BrowserActivityDot, ThePulseRunsFrom055To1Over18Seconds)
{
    EXPECT_NEAR(BrowserAgentSession::pulseOpacityAt(0), 0.775, 1e-9);
    EXPECT_NEAR(BrowserAgentSession::pulseOpacityAt(0.45), 1.0, 1e-9);
    EXPECT_NEAR(BrowserAgentSession::pulseOpacityAt(1.35), 0.55, 1e-9);
    EXPECT_NEAR(BrowserAgentSession::pulseOpacityAt(1.8 * 1000 + 0.45), 1.0, 1e-6);
}

} // namespace
} // namespace plumora::testing
