#include "ToolsTestFixture.h"

#include "PlumoraApp/Chat/CompanionChatServices.h"
#include "PlumoraApp/Chat/CompanionConversationService.h"
#include "PlumoraApp/Tools/ClientToolLabels.h"
#include "TestSupport/Fixtures.h"

#include <QFile>

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

TEST_F(ToolsTest, TheDeclarationsAreWrittenAsTheFixtureHoldsThem)
{
    Json written = Json::array();
    for (const MacAgentToolSchema& schema : model->toolsParts().catalog->declarations())
        written.push_back(Json(schema.encoded()));
    QFile fixture(sourcePath(QStringLiteral("tests/fixtures/tools/client-tool-declarations.json")));
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    EXPECT_EQ(written, Json::parse(fixture.readAll().toStdString()));
}

TEST_F(ToolsTest, OnlyTheToolsThisProgramRunsAreOffered)
{
    std::vector<QString> offered;
    for (const MacAgentToolSchema& schema : model->toolsParts().catalog->all())
        offered.push_back(schema.name);
    EXPECT_EQ(offered, (std::vector<QString>{
                           "music_control", "open_browser_search", "query_calendar_events", "create_reminder",
                           "schedule_mac_notification", "create_job_reminder", "open_mac_app", "read_screen",
                           "browse_web", "perform", "use_integration", "connect_integration"}));
    EXPECT_EQ(model->toolsParts().catalog->composioToolNames(),
              (QSet<QString>{"use_integration", "connect_integration"}));
}

TEST_F(ToolsTest, TheConversationDeclaresAndLabelsFromThisCatalog)
{
    const MacAgentToolCatalogRelay& conversationTools = model->chatParts().chatServices->toolCatalog();
    EXPECT_EQ(conversationTools.joined(), model->toolsParts().catalog.get());
}

struct LabelCase
{
    const char* tool;
    const char* progress;
    const char* completed;
    const char* failed;
};

class ClientToolLabelTest : public ::testing::TestWithParam<LabelCase>
{
};

TEST_P(ClientToolLabelTest, EveryNameHasItsThreeLabels)
{
    const LabelCase& row = GetParam();
    const QString tool = QString::fromLatin1(row.tool);
    EXPECT_EQ(clientToolProgressLabel(tool), QString::fromUtf8(row.progress));
    EXPECT_EQ(clientToolCompletedLabel(tool), QString::fromUtf8(row.completed));
    EXPECT_EQ(clientToolFailedLabel(tool), QString::fromUtf8(row.failed));
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ClientToolLabelTest,
    ::testing::Values(
        LabelCase{"music_control", "Controlling music…", "✓ controlled music", "couldn't control music"},
        LabelCase{"open_mac_app", "Opening the app…", "✓ opened the app", "couldn't open the app"},
        LabelCase{"read_screen", "Looking at your screen…", "✓ looked at your screen",
                  "couldn't look at your screen"},
        // The music tool's other name and a name in other capitals share the general labels.
        LabelCase{"spotify_control", "Working on it…", "✓ did that", "couldn't do that"},
        LabelCase{"Open_Mac_App", "Working on it…", "✓ did that", "couldn't do that"},
        LabelCase{"perform", "Working on it…", "✓ did that", "couldn't do that"}),
    [](const auto& info) { return std::string(info.param.tool); });

TEST_F(ToolsTest, ANameWithoutAToolIsUnknown)
{
    for (const char* name : {"Open_Mac_App", "Spotify_Control", "Perform", "delete_files"}) {
        const MacAgentToolResult result = call(QString::fromLatin1(name), "{}");
        EXPECT_EQ(result, (MacAgentToolResult{
                              false, "unknown_tool", QStringLiteral("Unknown tool: ") + name, {}, {}}))
            << name;
    }
}

} // namespace
} // namespace plumora::testing
