#include "MenuTestParts.h"
#include "PlumoraApp/Menu/MenuReleaseNotesModel.h"
#include "PlumoraApp/Menu/MenuReleaseNotesText.h"
#include "PlumoraAppSupport/ResourceBundle.h"
#include "TestSupport/Fixtures.h"
#include "TestSupport/LoopbackServer.h"
#include "TestSupport/QtPrinters.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

namespace plumora {
namespace {

using testing::LoopbackServer;
using testing::ScriptedReply;
using testing::waitUntil;
using Source = PlumoraReleaseNotesSource;

// --- The page's words for a document

struct FooterCase
{
    const char* name;
    Source source;
    const char* version;
    const char* expected;
};

class ReleaseNotesFooter : public ::testing::TestWithParam<FooterCase>
{
};

TEST_P(ReleaseNotesFooter, NamesWhereTheNotesCameFrom)
{
    const auto& row = GetParam();
    const PlumoraReleaseNotesDocument document{row.version, std::nullopt, "x", {}, row.source};
    EXPECT_EQ(MenuReleaseNotesText::footer(document, "3.2.0"), QString::fromUtf8(row.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReleaseNotesFooter,
    ::testing::Values(
        FooterCase{"bundled", Source::bundledCurrentVersion, "1.0",
                   "Showing the notes bundled with this app build."},
        FooterCase{"publishedSameVersion", Source::latestPublishedManifest, "3.2.0",
                   "These notes came from the latest published release, and you're already on it."},
        FooterCase{"publishedNewerVersion", Source::latestPublishedManifest, "3.3.0",
                   "These notes came from the latest published release. You're still on v3.2.0."},
        // Versions compare as written: no trimming, no leading "v" dropped.
        FooterCase{"publishedVersionWithPrefix", Source::latestPublishedManifest, "v3.2.0",
                   "These notes came from the latest published release. You're still on v3.2.0."},
        FooterCase{"publishedVersionWithSpace", Source::latestPublishedManifest, "3.2.0 ",
                   "These notes came from the latest published release. You're still on v3.2.0."},
        FooterCase{"fallback", Source::fallback, "3.2.0", "Release notes are keeping it simple for now."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReleaseNotesText, CompanionTitlesOnlyTurnUnderscoresIntoSpaces)
{
    EXPECT_EQ(MenuReleaseNotesText::companionTitle("Moss_the_Fox"), "Moss the Fox");
    EXPECT_EQ(MenuReleaseNotesText::companionTitle("__nubo"), "  nubo");
    EXPECT_EQ(MenuReleaseNotesText::companionTitle("doru"), "doru");
}

// --- Loading when the page opens

class ReleaseNotesLoading : public ::testing::Test
{
protected:
    std::unique_ptr<MenuReleaseNotesModel> makeModel(const QString& version, bool withFeed = true)
    {
        return std::make_unique<MenuReleaseNotesModel>(MenuReleaseNotesSources{
            parts.clock, *parts.menu, bundle, version,
            withFeed ? std::optional<QString>(server.url("/updates/appcast.xml").toString()) : std::nullopt});
    }
    void serveManifest(ScriptedReply reply)
    {
        server.on("GET", "/updates/fablewisp-latest.json", std::move(reply));
    }
    static ScriptedReply manifest(const char* version, const char* notes)
    {
        return ScriptedReply::json({{"version", version}, {"release_notes", notes}});
    }

    testing::MenuTestParts parts;
    ResourceBundle bundle{testing::fixturePath("menu/release-notes")};
    LoopbackServer server;
};

TEST_F(ReleaseNotesLoading, ShowsTheFallbackOfTheRunningVersionUntilOpened)
{
    auto model = makeModel("3.2.0");
    EXPECT_EQ(model->releaseNotesDocument(), std::nullopt);
    EXPECT_EQ(model->shownDocument(), PlumoraReleaseNotesLoader::fallbackDocument("3.2.0"));
    EXPECT_EQ(model->heading(), "Tiny Update Note");
    EXPECT_EQ(model->versionBadgeText(), "v3.2.0");
    EXPECT_EQ(model->introLines(), QStringList{"Latest Fablewisp improvements and fixes."});
    EXPECT_FALSE(model->releaseNotesLoading());
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(ReleaseNotesLoading, OpeningShowsTheBundledNotesWhileThePublishedOnesLoad)
{
    serveManifest(
        manifest("3.3.0", "Brighter nights.\n- Lanterns").afterDelay(std::chrono::milliseconds(200)));
    auto model = makeModel("3.2.0");
    parts.menu->setReleaseNotesPresented(true);
    EXPECT_TRUE(model->releaseNotesLoading());
    ASSERT_TRUE(model->releaseNotesDocument().has_value());
    EXPECT_EQ(model->releaseNotesDocument()->source, Source::bundledCurrentVersion);
    EXPECT_EQ(model->heading(), "Bundled Little Notes");
    EXPECT_EQ(model->highlightLines(),
              (QStringList{"Friends can wave back", "Quests remember your streak", "The shop opens faster"}));

    ASSERT_TRUE(waitUntil([&] { return !model->releaseNotesLoading(); }));
    EXPECT_EQ(model->releaseNotesDocument()->source, Source::latestPublishedManifest);
    EXPECT_EQ(model->heading(), "Latest Shipped Notes");
    EXPECT_EQ(model->versionBadgeText(), "v3.3.0");
    EXPECT_EQ(model->highlightLines(), QStringList{"Lanterns"});
    EXPECT_FALSE(model->hasReleaseNotesLoadError());
}

TEST_F(ReleaseNotesLoading, NoPublishedNotesKeepsTheBundledOnesWithoutAnError)
{
    serveManifest(ScriptedReply::json({{"version", "3.3.0"}}, 404));
    auto model = makeModel("3.2.0");
    model->load();
    ASSERT_TRUE(waitUntil([&] { return !model->releaseNotesLoading(); }));
    EXPECT_EQ(model->releaseNotesDocument()->source, Source::bundledCurrentVersion);
    EXPECT_FALSE(model->hasReleaseNotesLoadError());
    EXPECT_EQ(model->statusText(), "Showing the notes bundled with this app build.");
}

TEST_F(ReleaseNotesLoading, AVersionlessBuildShowsTheFallbackOfDev)
{
    auto model = makeModel("", false);
    model->load();
    EXPECT_EQ(model->versionBadgeText(), "vdev");
    EXPECT_EQ(model->appVersionLabel(), "dev");
}

TEST_F(ReleaseNotesLoading, ABuildWithoutFeedOrNotesKeepsTheFallback)
{
    auto model = makeModel("9.9.9", false);
    model->load();
    EXPECT_FALSE(model->releaseNotesLoading());
    EXPECT_EQ(model->releaseNotesDocument(), std::nullopt);
    EXPECT_EQ(model->statusText(), "Release notes are keeping it simple for now.");
}

struct FailureCase
{
    const char* name;
    ScriptedReply reply;
    const char* message;
};

class ReleaseNotesLoadFailure : public ReleaseNotesLoading, public ::testing::WithParamInterface<FailureCase>
{
};

TEST_P(ReleaseNotesLoadFailure, ShowsItsMessageAndKeepsTheNotesItHad)
{
    serveManifest(GetParam().reply);
    auto model = makeModel("3.2.0");
    model->load();
    ASSERT_TRUE(waitUntil([&] { return !model->releaseNotesLoading(); }));
    EXPECT_EQ(model->releaseNotesLoadError(), QString::fromUtf8(GetParam().message));
    EXPECT_EQ(model->statusText(), QString::fromUtf8(GetParam().message));
    EXPECT_EQ(model->statusSymbol(), "sparkles");
    EXPECT_EQ(model->releaseNotesDocument()->source, Source::bundledCurrentVersion);
}

INSTANTIATE_TEST_SUITE_P(Cases, ReleaseNotesLoadFailure,
                         ::testing::Values(FailureCase{"droppedConnection", ScriptedReply::dropConnection(),
                                                       MenuReleaseNotesModel::fetchFailedMessage},
                                           FailureCase{"notJson", ScriptedReply::text("<html>oops</html>"),
                                                       MenuReleaseNotesModel::manifestUnreadableMessage},
                                           FailureCase{
                                               "versionOfTheWrongType",
                                               ScriptedReply::json({{"version", 3}, {"release_notes", "x"}}),
                                               MenuReleaseNotesModel::manifestUnreadableMessage}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReleaseNotesLoading, ASuccessfulReloadClearsTheEarlierFailure)
{
    int served = 0;
    server.on("GET", "/updates/fablewisp-latest.json", [&](const testing::RecordedRequest&) {
        return ++served == 1 ? ScriptedReply::text("not json") : manifest("3.3.0", "Fixed");
    });
    auto model = makeModel("3.2.0");
    model->load();
    ASSERT_TRUE(waitUntil([&] { return !model->releaseNotesLoading(); }));
    ASSERT_TRUE(model->hasReleaseNotesLoadError());

    model->load();
    EXPECT_TRUE(model->releaseNotesLoading());
    // Loading wins over the stored failure.
    EXPECT_EQ(model->statusText(), QString::fromUtf8(MenuReleaseNotesModel::loadingMessage));
    EXPECT_EQ(model->statusSymbol(), "");
    ASSERT_TRUE(waitUntil([&] { return !model->releaseNotesLoading(); }));
    EXPECT_FALSE(model->hasReleaseNotesLoadError());
    EXPECT_EQ(model->versionBadgeText(), "v3.3.0");
}

TEST_F(ReleaseNotesLoading, AnOlderLoadFinishingLastChangesNothing)
{
    int served = 0;
    server.on("GET", "/updates/fablewisp-latest.json", [&](const testing::RecordedRequest&) {
        return ++served == 1 ? manifest("1.0.0-old", "Old").afterDelay(std::chrono::milliseconds(300))
                             : manifest("3.3.0", "New");
    });
    auto model = makeModel("3.2.0");
    model->load();
    ASSERT_TRUE(server.waitForRequests(1));
    model->load();
    ASSERT_TRUE(waitUntil([&] { return !model->releaseNotesLoading(); }));
    ASSERT_EQ(model->versionBadgeText(), "v3.3.0");

    QSignalSpy documentChanges(model.get(), &MenuReleaseNotesModel::documentChanged);
    QSignalSpy loadingChanges(model.get(), &MenuReleaseNotesModel::releaseNotesLoadingChanged);
    // Let the first answer arrive.
    waitUntil([] { return false; }, std::chrono::milliseconds(500));
    EXPECT_EQ(model->versionBadgeText(), "v3.3.0");
    EXPECT_EQ(documentChanges.count(), 0);
    EXPECT_EQ(loadingChanges.count(), 0);
}

TEST_F(ReleaseNotesLoading, GoingAwayWithALoadRunningIsHarmless)
{
    serveManifest(ScriptedReply::noAnswer());
    auto model = makeModel("3.2.0");
    model->load();
    ASSERT_TRUE(server.waitForRequests(1));
    model.reset();
    waitUntil([] { return false; }, std::chrono::milliseconds(50));
}

} // namespace
} // namespace plumora
