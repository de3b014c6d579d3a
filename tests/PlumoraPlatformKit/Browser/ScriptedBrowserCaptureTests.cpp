#include "PlumoraPlatformKit/Browser/ScriptedBrowserCapture.h"

#include "TestSupport/QtPrinters.h"

#include <gmock/gmock.h>

namespace plumora {
namespace {

using namespace ScriptedBrowserCapture;

const QChar separator(0x1f);

class ScriptedRunner final : public BrowserScriptRunner
{
public:
    BrowserScriptRun direct;
    BrowserScriptRun userInterface{false};
    QStringList calls;

    BrowserScriptRun runDirect(const QString&) override
    {
        calls << QStringLiteral("direct");
        return direct;
    }
    BrowserScriptRun runUserInterface(const QString&) override
    {
        calls << QStringLiteral("ui");
        return userInterface;
    }
};

TEST(ScriptAnswer, SplitsAtTheUnitSeparator)
{
    const auto both =
        contextFromAnswer(QStringLiteral(" News ") + separator + QStringLiteral("https://a.org\n"),
                          BrowserTabMetadataSource::scriptedActiveTab);
    ASSERT_TRUE(both);
    EXPECT_EQ(both->title, "News "); // only the whole answer is trimmed, not its pieces
    EXPECT_EQ(both->urlString, "https://a.org");
    const auto leading = contextFromAnswer(separator + QStringLiteral("https://a.org"),
                                           BrowserTabMetadataSource::browserUIAdapter);
    ASSERT_TRUE(leading);
    EXPECT_EQ(leading->title, "");
    EXPECT_EQ(leading->urlSource, BrowserTabMetadataSource::browserUIAdapter);
    EXPECT_FALSE(contextFromAnswer(QStringLiteral("   "), BrowserTabMetadataSource::scriptedActiveTab));
    EXPECT_FALSE(contextFromAnswer(std::nullopt, BrowserTabMetadataSource::scriptedActiveTab));
}

TEST(ScriptedCapture, RunsBothScriptsAndTheDirectOneWinsEvenWithAnEmptyAddress)
{
    ScriptedRunner runner;
    runner.direct.answer = QStringLiteral("Title") + separator;
    runner.userInterface = {true, QStringLiteral("Other") + separator + QStringLiteral("https://ui.org")};
    const ScriptedBrowserTabCapture result = capture(runner, QStringLiteral("google-chrome"));
    EXPECT_EQ(runner.calls, (QStringList{"direct", "ui"}));
    ASSERT_TRUE(result.context);
    EXPECT_EQ(result.context->title, "Title");
    EXPECT_EQ(result.context->urlString, ""); // present, so not filled from the interface script
    EXPECT_EQ(result.context->urlSource, BrowserTabMetadataSource::scriptedActiveTab);
}

TEST(ScriptedCapture, InterfaceFillsOnlyWhatTheDirectContextLacksKeepingItsSources)
{
    ScriptedRunner runner;
    runner.direct.answer = QStringLiteral("Title");
    runner.userInterface = {true, QStringLiteral("Other") + separator + QStringLiteral("https://ui.org")};
    const auto result = capture(runner, QStringLiteral("google-chrome"));
    ASSERT_TRUE(result.context);
    EXPECT_EQ(result.context->title, "Title");
    EXPECT_EQ(result.context->urlString, "https://ui.org");
    EXPECT_EQ(result.context->urlSource, BrowserTabMetadataSource::scriptedActiveTab);
}

TEST(ScriptedCapture, FailuresAreJoinedWhenNeitherScriptDelivers)
{
    ScriptedRunner runner;
    runner.direct.failure = QStringLiteral("Not allowed (-1743)");
    runner.userInterface = {true, std::nullopt, QStringLiteral("No access (-25211)")};
    EXPECT_EQ(capture(runner, QStringLiteral("google-chrome")).failureDetail,
              "Not allowed (-1743); System Events: No access (-25211)");
    runner.direct.failure.reset();
    EXPECT_EQ(capture(runner, QStringLiteral("google-chrome")).failureDetail,
              "System Events: No access (-25211)");
    runner.direct.hasScript = false;
    runner.userInterface = {false};
    EXPECT_EQ(capture(runner, QStringLiteral("kate")).failureDetail, "Browser script adapter unavailable");
}

TEST(ScriptedCapture, AnInterfaceContextAloneIsUsedUnchanged)
{
    ScriptedRunner runner;
    runner.userInterface = {true, QStringLiteral("T") + separator + QStringLiteral("u")};
    const auto result = capture(runner, QStringLiteral("google-chrome"));
    ASSERT_TRUE(result.context);
    EXPECT_EQ(result.context->titleSource, BrowserTabMetadataSource::browserUIAdapter);
    EXPECT_FALSE(result.failureDetail);
}

TEST(ScriptError, IsTheBriefMessageWithTheNumber)
{
    EXPECT_EQ(formattedScriptError(std::nullopt, std::nullopt, std::nullopt), "Browser AppleScript failed");
    EXPECT_EQ(formattedScriptError(QStringLiteral(" Broken \n"), QStringLiteral("long"), 5), "Broken (5)");
    EXPECT_EQ(formattedScriptError(std::nullopt, QStringLiteral("long"), std::nullopt), "long");
}

} // namespace
} // namespace plumora
