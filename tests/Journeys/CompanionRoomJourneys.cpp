// Whose room the nook is: a Pebble Pal chosen earlier is offered its own room alone and sits in
// it; the dog, which has no room of its own, gets the Window Bedroom and the four plain scenes.

#include "Journeys/Journey.h"
#include "Journeys/NookPanelPoints.h"
#include "PlumoraAppSupport/Json.h"
#include "TestSupport/EventLoopWait.h"

#include <QImage>

#include <cstdlib>

namespace plumora::testing {
namespace {

class CompanionRoomJourney : public Journey
{
protected:
    std::optional<QString> offeredCompanions() const override
    {
        return QStringLiteral("mochi,tansy,vavad,doge");
    }

    // The companion's nook as the program stored it: its scene, and what its slots hold.
    Json storedNookOf(const std::string& companionID) const
    {
        const Json defaults = readDefaults();
        try {
            for (const auto& [user, companions] :
                 defaults.at("plumora.nookCustomizationStateByUserKey").items())
                return companions.at(companionID);
        } catch (const std::exception&) {
        }
        return Json::object();
    }
    bool storedSceneIs(const std::string& companionID, const std::string& sceneID)
    {
        return waitUntil(
            [&] { return storedNookOf(companionID).value("selectedSceneID", std::string()) == sceneID; },
            stepTimeout);
    }
    void goUp()
    {
        ASSERT_NO_FATAL_FAILURE(togglePlacementFromTray());
        ASSERT_TRUE(waitForEvent(QStringLiteral("status"), QStringLiteral("settled into the notch")))
            << "the companion did not go to the top panel";
    }
    void openTheNooks()
    {
        beginStep();
        ASSERT_TRUE(openPanel()) << "the panel did not open";
        ASSERT_TRUE(waitForPanelToSettle());
        ASSERT_TRUE(turnTheRoomPage(nookPanel::inventoryTab, nookPanel::pageBelowTheStatus))
            << "the inventory did not open";
        ASSERT_TRUE(turnTheRoomPage(nookPanel::nooksTab, nookPanel::pageBelowTheRow))
            << "the nooks did not show";
    }
    bool turnTheRoomPage(QPoint tab, int pageTop)
    {
        for (int attempt = 0; attempt < 2; ++attempt)
            if (tapInPanelUntilThePageTurns(tab, pageTop, nookPanel::pageTurnedPixels))
                return waitForPanelToSettle();
        return false;
    }
    // Taps a scene card and waits for the status that names the scene.
    void chooseScene(QPoint card, const QString& said)
    {
        beginStep();
        ASSERT_NO_FATAL_FAILURE(clickInPanel(card));
        ASSERT_TRUE(waitForEvent(QStringLiteral("status"), said)) << "no \"" << said.toStdString() << "\"";
    }
    // Opens the room under the pointer with the panel closed; its area on the screen.
    std::optional<QRect> openTheRoom()
    {
        if (panel())
            closePanel();
        const QSize size = m_screen->size();
        const QRect band(size.width() / 2 - 300, 64, 600, 40);
        m_hands->moveTo(QPoint(size.width() / 2, 12));
        if (!waitUntil([&] { return companionPixelsIn(band) > 12000; }, stepTimeout))
            return std::nullopt;
        for (int y = 40; y < 260; ++y)
            if (companionPixelsIn(QRect(size.width() / 2 - 220, y, 40, 1)) == 0)
                return QRect(size.width() / 2 - 540, 0, 1080, y);
        return std::nullopt;
    }
    // Closes the opened room by taking the pointer away.
    void closeTheRoom()
    {
        const QSize size = m_screen->size();
        const QRect band(size.width() / 2 - 300, 64, 600, 40);
        m_hands->moveTo(QPoint(size.width() / 2, size.height() / 2));
        ASSERT_TRUE(waitUntil([&] { return companionPixelsIn(band) < 600; }, stepTimeout))
            << "the room stayed open";
    }
    // The pixels of `room` its scene's own colour paints, once the room has settled enough to
    // show more than `least` of them.
    int waitForSceneColour(QRect room, bool (*colour)(QColor), int least)
    {
        int count = 0;
        waitUntil(
            [&] {
                count = countIn(room, colour);
                return count > least;
            },
            stepTimeout);
        return count;
    }
    // A notch activity of `companionID` began in its room.
    bool activityBeganFor(const QString& companionID)
    {
        return m_journal
            ->waitFor(
                [&](const JournalEvent& event) {
                    return event.message == u"nook_activity_started" &&
                           QString::fromStdString(event.metadata.value("animation", std::string()))
                               .startsWith(companionID + QStringLiteral("_notch_"));
                },
                stepTimeout)
            .has_value();
    }
};

// The scenes' own paint: the Pebble Pal's butter-yellow wallpaper, the bedroom's teal wall and the
// forest's grass (the dog's fur is a yellow too, but a deeper one).
bool roomJourneyButterYellow(QColor c)
{
    return c.red() >= 232 && c.green() >= 196 && c.green() <= 224 && c.blue() >= 84 && c.blue() <= 116;
}
bool roomJourneyBedroomTeal(QColor c)
{
    return c.red() <= 90 && c.green() >= 118 && c.green() <= 175 && std::abs(c.green() - c.blue()) <= 8;
}
bool roomJourneyGrass(QColor c)
{
    return c.green() >= c.red() + 40 && c.green() >= c.blue() + 50;
}

TEST_F(CompanionRoomJourney, VavadChosenEarlierIsOfferedItsOwnRoomAndSitsInIt)
{
    ASSERT_NO_FATAL_FAILURE(returnAsASignedUpPerson(QStringLiteral("vavad")));
    ASSERT_NO_FATAL_FAILURE(goUp());
    // The room has no entry clip for Vavad, so an activity begins as soon as it sits.
    EXPECT_TRUE(activityBeganFor(QStringLiteral("vavad"))) << "Vavad took up no activity in its room";

    beginStep();
    const std::optional<QRect> room = openTheRoom();
    ASSERT_TRUE(room) << "the room did not open under the pointer";
    EXPECT_GT(waitForSceneColour(*room, roomJourneyButterYellow, 8000), 8000)
        << "the opened room is not Vavad's yellow room";
    EXPECT_GT(figurePixelsIn(QRect(m_screen->size().width() / 2 - 120, 0, 240, room->height())), 400)
        << "Vavad is not in its opened room";
    screenshot(QStringLiteral("vavad-room"));
    ASSERT_NO_FATAL_FAILURE(closeTheRoom());

    // Its room is the one scene the Nooks tab offers it.
    ASSERT_NO_FATAL_FAILURE(openTheNooks());
    screenshot(QStringLiteral("vavad-nooks"));
    ASSERT_NO_FATAL_FAILURE(
        chooseScene(nookPanel::firstSceneCard, QStringLiteral("Vavad's nook is set to Vavad's Room")));
    EXPECT_TRUE(storedSceneIs("vavad", "vavad-room")) << readDefaults().dump();
}

TEST_F(CompanionRoomJourney, TheDogWithoutARoomOfItsOwnGetsTheWindowBedroomAndThePlainScenes)
{
    ASSERT_NO_FATAL_FAILURE(returnAsASignedUpPerson(QStringLiteral("doge")));
    ASSERT_NO_FATAL_FAILURE(goUp());

    beginStep();
    std::optional<QRect> room = openTheRoom();
    ASSERT_TRUE(room) << "the room did not open under the pointer";
    EXPECT_GT(waitForSceneColour(*room, roomJourneyBedroomTeal, 6000), 6000)
        << "the dog's room is not the Window Bedroom";
    EXPECT_GT(figurePixelsIn(QRect(m_screen->size().width() / 2 - 120, 0, 240, room->height())), 400)
        << "the dog is not in its opened room";
    screenshot(QStringLiteral("doge-window-bedroom"));
    ASSERT_NO_FATAL_FAILURE(closeTheRoom());

    // The bedroom first, then the plain scenes, the forest beside it.
    ASSERT_NO_FATAL_FAILURE(openTheNooks());
    screenshot(QStringLiteral("doge-nooks"));
    ASSERT_NO_FATAL_FAILURE(
        chooseScene(nookPanel::firstSceneCard, QStringLiteral("Doge's nook is set to Window Bedroom")));
    EXPECT_TRUE(storedSceneIs("doge", "brisko-bedroom")) << readDefaults().dump();
    ASSERT_NO_FATAL_FAILURE(
        chooseScene(nookPanel::secondSceneCard, QStringLiteral("Doge's nook is set to Rainy Forest")));
    EXPECT_TRUE(storedSceneIs("doge", "rainy-forest")) << readDefaults().dump();

    beginStep();
    room = openTheRoom();
    ASSERT_TRUE(room) << "the room did not open under the pointer";
    EXPECT_GT(waitForSceneColour(*room, roomJourneyGrass, 4000), 4000)
        << "the room did not turn to the forest";
    screenshot(QStringLiteral("doge-rainy-forest"));
}

} // namespace
} // namespace plumora::testing
