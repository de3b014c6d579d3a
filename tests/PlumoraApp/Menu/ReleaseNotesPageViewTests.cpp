#include "MenuTestParts.h"
#include "PlumoraApp/DesignSystem/PlumoraChrome.h"
#include "PlumoraApp/DesignSystem/PlumoraMenuGlassTheme.h"
#include "PlumoraApp/DesignSystem/PlumoraTypography.h"
#include "PlumoraApp/Menu/MenuReleaseNotesModel.h"
#include "PlumoraApp/Menu/MenuSurfaceState.h"
#include "PlumoraAppSupport/ResourceBundle.h"
#include "TestSupport/Fixtures.h"
#include "TestSupport/LoopbackServer.h"
#include "TestSupport/QmlViewHelper.h"
#include "TestSupport/QtPrinters.h"

#include <QFont>
#include <QQuickItem>

#include <gtest/gtest.h>

#include <memory>

namespace plumora {
namespace {

using testing::LoopbackServer;
using testing::QmlViewHelper;
using testing::ScriptedReply;

const QUrl kReleaseNotesPage("qrc:/qt/qml/Plumora/Menu/PlumoraReleaseNotesPage.qml");

class ReleaseNotesPageView : public ::testing::Test
{
protected:
    void open(const QString& appVersion, std::optional<QString> feed = std::nullopt)
    {
        // Each opening starts from a panel that has loaded nothing yet.
        parts.menu->surfaceState()->setReleaseNotesDocument(std::nullopt);
        parts.menu->surfaceState()->setReleaseNotesLoadError(std::nullopt);
        // The view lets go of the previous model before it goes.
        auto next = std::make_unique<MenuReleaseNotesModel>(
            MenuReleaseNotesSources{parts.clock, *parts.menu, bundle, appVersion, std::move(feed)});
        ASSERT_TRUE(view.load(kReleaseNotesPage, {{"notes", QVariant::fromValue(next.get())}}, {420, 700}));
        model = std::move(next);
        view.rootItem()->setWidth(420);
        EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();
    }
    // Opens the page on a published manifest and waits for it.
    void openPublished(const QString& appVersion, const Json& manifest)
    {
        // Each page asks a folder of its own, so earlier scripts never answer it.
        const QString folder = QStringLiteral("/release-%1/").arg(++m_published);
        server.on("GET", folder + "fablewisp-latest.json", ScriptedReply::json(manifest));
        open(appVersion, server.url(folder + "appcast.xml").toString());
        model->load();
        ASSERT_TRUE(view.waitFor([&] { return !model->releaseNotesLoading(); }));
    }
    QString text(const QString& name) const { return view.property(name, "text").toString(); }
    bool shown(const QString& name) const
    {
        auto* item = view.findItem<QQuickItem>(name);
        return item && item->isVisible();
    }

    testing::MenuTestParts parts;
    ResourceBundle bundle{testing::fixturePath("menu/release-notes")};
    LoopbackServer server;
    std::unique_ptr<MenuReleaseNotesModel> model;
    QmlViewHelper view;

private:
    int m_published = 0;
};

TEST_F(ReleaseNotesPageView, HeadingFollowsWhereTheNotesCameFrom)
{
    open("9.9.9");
    EXPECT_EQ(text("releaseNotesHeading"), "TINY UPDATE NOTE");
    EXPECT_EQ(view.property("releaseNotesVersionBadge", "title"), QVariant("v9.9.9"));

    open("3.2.0");
    model->load();
    EXPECT_EQ(text("releaseNotesHeading"), "BUNDLED LITTLE NOTES");

    openPublished("3.2.0", {{"version", "3.4.0"}, {"release_notes", "Hello"}});
    EXPECT_EQ(text("releaseNotesHeading"), "LATEST SHIPPED NOTES");
    EXPECT_EQ(view.property("releaseNotesVersionBadge", "title"), QVariant("v3.4.0"));
}

TEST_F(ReleaseNotesPageView, FooterTellsWhetherThePublishedReleaseIsTheRunningOne)
{
    openPublished("3.4.0", {{"version", "3.4.0"}, {"release_notes", "Hello"}});
    EXPECT_EQ(text("releaseNotesStatusText"),
              "These notes came from the latest published release, and you're already on it.");
    EXPECT_EQ(view.property("releaseNotesStatusSymbol", "name"), QVariant("heart.text.square"));

    openPublished("3.2.0", {{"version", "3.4.0"}, {"release_notes", "Hello"}});
    EXPECT_EQ(text("releaseNotesStatusText"),
              "These notes came from the latest published release. You're still on v3.2.0.");

    open("9.9.9");
    EXPECT_EQ(text("releaseNotesStatusText"), "Release notes are keeping it simple for now.");
}

TEST_F(ReleaseNotesPageView, HighlightsCycleThroughTheThreeAccents)
{
    openPublished("3.2.0",
                  {{"version", "3.4.0"}, {"release_notes", "Intro\n- one\n- two\n- three\n- four\n- five"}});
    const auto icons = view.findItems("releaseNotesHighlightIcon");
    ASSERT_EQ(icons.size(), 5);
    const QColor expected[] = {PlumoraChrome::accentA(), PlumoraChrome::accentB(), PlumoraChrome::accentC(),
                               PlumoraChrome::accentA(), PlumoraChrome::accentB()};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(icons[i]->property("accent").value<QColor>(), expected[i]) << "highlight " << i;
    const auto texts = view.findItems("releaseNotesHighlightText");
    ASSERT_EQ(texts.size(), 5);
    EXPECT_EQ(texts[3]->property("text"), QVariant("four"));
}

TEST_F(ReleaseNotesPageView, FirstIntroLineStandsOutFromTheRest)
{
    open("3.2.0");
    model->load();
    const auto lines = view.findItems("releaseNotesIntroLine");
    ASSERT_EQ(lines.size(), 2);
    const PlumoraMenuGlassTheme theme;
    auto colour = [](QQuickItem* item) {
        return item->property("color").value<QColor>().name(QColor::HexArgb);
    };
    EXPECT_EQ(colour(lines[0]), theme.primaryText().name(QColor::HexArgb));
    EXPECT_EQ(colour(lines[1]), theme.secondaryText().name(QColor::HexArgb));
    EXPECT_EQ(lines[0]->property("font").value<QFont>().pixelSize(),
              PlumoraTypography::font(PlumoraTypography::Style::callout).pixelSize());
    EXPECT_EQ(lines[1]->property("font").value<QFont>().pixelSize(),
              PlumoraTypography::font(PlumoraTypography::Style::body).pixelSize());
}

TEST_F(ReleaseNotesPageView, EmptyListsRemoveTheirCards)
{
    open("9.9.9");
    EXPECT_FALSE(shown("releaseNotesHighlightsCard"));
    EXPECT_FALSE(shown("releaseNotesCompanionsCard"));
    EXPECT_TRUE(shown("releaseNotesCard"));
    EXPECT_TRUE(shown("releaseNotesStatusCard"));

    openPublished("3.2.0", {{"version", "3.4.0"},
                            {"release_notes", "- Only a highlight"},
                            {"enabled_companion_ids", {"Moss_the_Fox", "nubo"}}});
    EXPECT_TRUE(shown("releaseNotesHighlightsCard"));
    EXPECT_TRUE(view.findItems("releaseNotesIntroLine").isEmpty());
    const auto pills = view.findItems("releaseNotesCompanionPill");
    ASSERT_EQ(pills.size(), 2);
    EXPECT_EQ(pills[0]->property("title"), QVariant("Moss the Fox"));
    EXPECT_EQ(pills[0]->property("tint").value<QColor>(), PlumoraChrome::accentA());
}

TEST_F(ReleaseNotesPageView, LoadingShowsTheProgressInsteadOfAStoredFailure)
{
    int served = 0;
    server.on("GET", "/fablewisp-latest.json", [&](const testing::RecordedRequest&) {
        return ++served == 1 ? ScriptedReply::text("broken") : ScriptedReply::noAnswer();
    });
    open("3.2.0", server.url("/appcast.xml").toString());
    model->load();
    ASSERT_TRUE(view.waitFor([&] { return !model->releaseNotesLoading(); }));
    EXPECT_EQ(text("releaseNotesStatusText"),
              QString::fromUtf8(MenuReleaseNotesModel::manifestUnreadableMessage));
    EXPECT_EQ(view.property("releaseNotesStatusSymbol", "name"), QVariant("sparkles"));
    EXPECT_FALSE(shown("releaseNotesProgress"));

    model->load();
    EXPECT_EQ(text("releaseNotesStatusText"), "Checking the latest shipped notes\u2026");
    EXPECT_TRUE(shown("releaseNotesProgress"));
    EXPECT_FALSE(shown("releaseNotesStatusSymbol"));
}

TEST_F(ReleaseNotesPageView, EveryCardSpansTheFullWidth)
{
    open("3.2.0");
    model->load();
    for (const char* card : {"releaseNotesCard", "releaseNotesHighlightsCard", "releaseNotesStatusCard"})
        EXPECT_EQ(view.findItem<QQuickItem>(card)->width(), 420) << card;
}

} // namespace
} // namespace plumora
