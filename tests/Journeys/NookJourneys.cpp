// The companion's room under the top panel: it shows in the band's place once the companion has
// gone up, opens while the pointer rests on it and closes when the pointer leaves or its handle
// is dragged up; the companion performs its notch activities in it; the inventory's nooks tab
// sets another scene for it and opens its editor. A desktop with only a bottom panel gives the
// room a place under the top edge of its work area.

#include "Journeys/Journey.h"
#include "Journeys/NookPanelPoints.h"
#include "PlumoraAppSupport/Json.h"
#include "TestSupport/EventLoopWait.h"

#include <QImage>

#include <cstdlib>

namespace plumora::testing {
namespace {

// Home, the first tab, and its "Open Nook" under the chat button.
constexpr int nookHomeTabIndex = 0;
constexpr QPoint nookOpenButton(220, 305);

class NookJourney : public Journey
{
protected:
    // A returning person sends the companion up from the tray, the pointer away from the band.
    void returnAndSendTheCompanionUp()
    {
        ASSERT_NO_FATAL_FAILURE(returnAsASignedUpPerson());
        const QSize size = m_screen->size();
        m_hands->moveTo(QPoint(size.width() / 2, size.height() - 40));
        ASSERT_NO_FATAL_FAILURE(togglePlacementFromTray());
        ASSERT_TRUE(waitForEvent(QStringLiteral("status"), QStringLiteral("settled into the notch")))
            << "the companion did not go to the top panel";
    }

    // Mochi's nook as the program stored it ("plumora.nookCustomizationStateByUserKey"): its
    // scene, and what its slots hold.
    Json storedNook() const
    {
        const Json defaults = readDefaults();
        try {
            for (const auto& [user, companions] :
                 defaults.at("plumora.nookCustomizationStateByUserKey").items())
                return companions.at("mochi");
        } catch (const std::exception&) {
        }
        return Json::object();
    }
    // Under the band, across the middle: the opened room covers it, the closed one does not.
    QRect underTheBand() const
    {
        const QSize size = m_screen->size();
        return QRect(size.width() / 2 - 300, 64, 600, 40);
    }
    bool waitForRoomOpen()
    {
        return waitUntil([&] { return companionPixelsIn(underTheBand()) > 12000; }, stepTimeout);
    }
    bool waitForRoomClosed()
    {
        return waitUntil([&] { return companionPixelsIn(underTheBand()) < 600; }, stepTimeout);
    }
    // Taps `tab` and waits for the page below `pageTop` to turn, tapping again once if it does not:
    // the panel settling says nothing of a tap a loaded machine takes late, and the next tap would
    // land on the page before.
    bool turnThePage(QPoint tab, int pageTop)
    {
        for (int attempt = 0; attempt < 2; ++attempt)
            if (tapInPanelUntilThePageTurns(tab, pageTop, nookPanel::pageTurnedPixels))
                return waitForPanelToSettle();
        return false;
    }
    // The picture in `area` has stopped changing: the room's spring has settled.
    bool waitForStill(QRect area)
    {
        QImage previous;
        return waitUntil(
            [&] {
                const QImage now = m_screen->grab(area);
                const bool still = !previous.isNull() && now == previous;
                previous = now;
                return still;
            },
            stepTimeout);
    }
    // The journal tells that one of Mochi's notch activities began in its room.
    bool waitForActivityInTheRoom()
    {
        return m_journal
            ->waitFor(
                [](const JournalEvent& event) {
                    if (event.message != u"nook_activity_started")
                        return false;
                    const QString clip =
                        QString::fromStdString(event.metadata.value("animation", std::string()));
                    return clip.startsWith(QStringLiteral("mochi_notch_")) &&
                           clip.endsWith(QStringLiteral("_phase2_loop"));
                },
                stepTimeout)
            .has_value();
    }
    // The first row under the opened room that the overlay leaves as the empty desktop was, seen
    // down a column beside the handle.
    std::optional<int> roomBottom()
    {
        const QSize size = m_screen->size();
        for (int y = 40; y < 260; ++y)
            if (companionPixelsIn(QRect(size.width() / 2 - 220, y, 40, 1)) == 0)
                return y;
        return std::nullopt;
    }
};

TEST_F(NookJourney, TheRoomInTheBandOpensUnderThePointerAndClosesWhenItLeavesOrItsHandleGoesUp)
{
    ASSERT_NO_FATAL_FAILURE(returnAndSendTheCompanionUp());
    const QSize size = m_screen->size();
    EXPECT_TRUE(waitForFigureInTopPanel()) << "the room is not in the top panel's band";
    EXPECT_TRUE(waitForRoomClosed()) << "the room is open before the pointer comes";

    beginStep();
    m_hands->moveTo(QPoint(size.width() / 2, 12));
    ASSERT_TRUE(waitForRoomOpen()) << "the room did not open under the pointer";

    beginStep();
    m_hands->moveTo(QPoint(size.width() / 2, size.height() / 2));
    EXPECT_TRUE(waitForRoomClosed()) << "the room did not close once the pointer left";

    beginStep();
    m_hands->moveTo(QPoint(size.width() / 2, 12));
    ASSERT_TRUE(waitForRoomOpen()) << "the room did not open again";
    const std::optional<int> bottom = roomBottom();
    ASSERT_TRUE(bottom) << "the opened room has no bottom edge";
    // The handle sits 8 points under the room, 22 high; moving onto it keeps the room open.
    const QPoint handle(size.width() / 2, *bottom + 8 + 11);
    ASSERT_TRUE(pressOnOverlay(handle)) << "the overlay heard no press on the room's handle";
    for (int step = 1; step <= 8; ++step)
        m_hands->moveTo(handle - QPoint(0, 12 * step));
    m_hands->release();
    EXPECT_TRUE(waitForRoomClosed()) << "dragging the handle up did not close the room";
}

TEST_F(NookJourney, InItsRoomTheCompanionTakesUpAnActivityOnceItSits)
{
    ASSERT_NO_FATAL_FAILURE(returnAndSendTheCompanionUp());
    const QSize size = m_screen->size();
    // The bedroom has no entry clip for Mochi, so an activity begins as soon as it sits.
    EXPECT_TRUE(waitForActivityInTheRoom()) << "no activity began in the room";

    // The opened room shows the companion at it.
    beginStep();
    m_hands->moveTo(QPoint(size.width() / 2, 12));
    ASSERT_TRUE(waitForRoomOpen()) << "the room did not open under the pointer";
    const std::optional<int> bottom = roomBottom();
    ASSERT_TRUE(bottom) << "the opened room has no bottom edge";
    EXPECT_GT(figurePixelsIn(QRect(size.width() / 2 - 120, 0, 240, *bottom)), 400)
        << "the companion is not in its opened room";
}

// The opened room is papered from edge to edge: along its middle row no stretch of it shows the
// bare desktop under the room's shadow, which is what lay beside a wallpaper narrower than the
// room.
TEST_F(NookJourney, TheOpenedRoomIsPaperedFromEdgeToEdge)
{
    ASSERT_NO_FATAL_FAILURE(returnAndSendTheCompanionUp());
    const QSize size = m_screen->size();

    beginStep();
    m_hands->moveTo(QPoint(size.width() / 2, 12));
    ASSERT_TRUE(waitForRoomOpen()) << "the room did not open under the pointer";
    const std::optional<int> bottom = roomBottom();
    ASSERT_TRUE(bottom) << "the opened room has no bottom edge";
    ASSERT_TRUE(waitForStill(QRect(0, 0, size.width(), *bottom))) << "the room never settled";
    const QImage shot = screenshot(QStringLiteral("nook-open"));

    // The room's row halfway down what the overlay covers, from its first changed pixel to its last.
    const int row = *bottom / 2 + 8;
    int left = -1;
    int right = -1;
    for (int x = 0; x < size.width(); ++x)
        if (pixelChanged(m_emptyDesktop.pixel(x, row), shot.pixel(x, row))) {
            left = left < 0 ? x : left;
            right = x;
        }
    ASSERT_GT(right - left, size.width() / 2) << "the room is not across the top";
    // Only the room's shadow over the desktop: each channel about 0.72 of the desktop's.
    const auto shadowOnly = [](QRgb desktop, QRgb seen) {
        const auto near = [](int channel, int shaded) { return std::abs(channel - shaded * 72 / 100) <= 14; };
        return near(qRed(seen), qRed(desktop)) && near(qGreen(seen), qGreen(desktop)) &&
               near(qBlue(seen), qBlue(desktop));
    };
    int bare = 0;
    int samples = 0;
    for (int x = left + 16; x <= right - 16; x += 8, ++samples)
        if (shadowOnly(m_emptyDesktop.pixel(x, row), shot.pixel(x, row)))
            ++bare;
    EXPECT_LE(bare, samples / 20) << bare << " of " << samples << " points along the room show no wallpaper";
}

TEST_F(NookJourney, TheNooksTabSetsTheSceneAndOpensTheEditorUnderTheTopPanel)
{
    ASSERT_NO_FATAL_FAILURE(returnAsASignedUpPerson());
    ASSERT_NO_FATAL_FAILURE(togglePlacementFromTray());
    ASSERT_TRUE(waitForEvent(QStringLiteral("status"), QStringLiteral("settled into the notch")));

    ASSERT_TRUE(openPanel()) << "the panel did not open";
    ASSERT_TRUE(waitForPanelToSettle());
    ASSERT_TRUE(turnThePage(nookPanel::inventoryTab, nookPanel::pageBelowTheStatus))
        << "the inventory did not open";
    ASSERT_TRUE(turnThePage(nookPanel::nooksTab, nookPanel::pageBelowTheRow)) << "the nooks did not show";

    // Mochi, a Snugglet, is offered its family's room alone.
    beginStep();
    ASSERT_NO_FATAL_FAILURE(clickInPanel(nookPanel::firstSceneCard));
    EXPECT_TRUE(waitForEvent(QStringLiteral("status"),
                             QStringLiteral("Mochi's nook is set to Glimmerdome Superdome")))
        << "setting the scene said nothing";
    EXPECT_TRUE(
        waitUntil([&] { return storedNook().value("selectedSceneID", std::string()) == "snugglets-room"; },
                  stepTimeout))
        << "the scene was not stored: " << readDefaults().dump();

    beginStep();
    ASSERT_NO_FATAL_FAILURE(clickInPanel(nookPanel::editButton));
    EXPECT_TRUE(waitForRoomOpen()) << "the room did not open for editing";
    const QSize size = m_screen->size();
    ASSERT_TRUE(waitForStill(QRect(size.width() / 2 - 400, 120, 380, 180))) << "the editor never settled";
    screenshot(QStringLiteral("nook-editing"));
}

TEST_F(NookJourney, HomesOpenNookSendsTheCompanionUpIntoItsEditorWhereATileFurnishesTheRoom)
{
    ASSERT_NO_FATAL_FAILURE(returnAsASignedUpPerson());
    ASSERT_TRUE(openPanelOnTab(nookHomeTabIndex)) << "the panel showed no Home";
    screenshot(QStringLiteral("nook-home"));

    beginStep();
    ASSERT_NO_FATAL_FAILURE(clickInPanel(nookOpenButton));
    ASSERT_TRUE(waitForEvent(QStringLiteral("status"), QStringLiteral("settled into the notch")))
        << "the companion did not go up";
    EXPECT_FALSE(panel()) << "the panel stayed open";
    EXPECT_TRUE(waitForRoomOpen()) << "the room did not open for editing";
    const QSize size = m_screen->size();
    ASSERT_TRUE(waitForStill(QRect(size.width() / 2 - 400, 120, 380, 180))) << "the editor never settled";
    screenshot(QStringLiteral("nook-home-editing"));

    // The editor under the room lists the couches first; the room has one couch, so a tap on a
    // couch's tile furnishes it at once.
    beginStep();
    m_hands->click(QPoint(size.width() / 2 - 211, 222));
    const auto couch = [&] {
        try {
            return storedNook().at("placementsBySlotID").value("couch", std::string());
        } catch (const std::exception&) {
            return std::string();
        }
    };
    EXPECT_TRUE(waitUntil([&] { return couch() == "couch-mochi"; }, stepTimeout))
        << "the tile's couch was not stored";

    ASSERT_NO_FATAL_FAILURE(relaunch());
    EXPECT_EQ(couch(), "couch-mochi") << "the couch did not survive the relaunch";
}

// Only a bottom panel, with the tray: no top panel to settle into.
class BottomPanelNookJourney : public NookJourney
{
protected:
    JourneyDesktop::Options desktopOptions() const override
    {
        return {.panelEdge = JourneyDesktop::PanelEdge::bottom};
    }
};

TEST_F(BottomPanelNookJourney, HomesOpenNookOpensTheRoomUnderTheTopEdgeOfTheWorkArea)
{
    ASSERT_NO_FATAL_FAILURE(returnAsASignedUpPerson());
    ASSERT_TRUE(openPanelOnTab(nookHomeTabIndex)) << "the panel showed no Home";

    beginStep();
    ASSERT_NO_FATAL_FAILURE(clickInPanel(nookOpenButton));
    ASSERT_TRUE(waitForEvent(QStringLiteral("status"), QStringLiteral("settled into the notch")))
        << "the companion did not go up";
    EXPECT_TRUE(waitForRoomOpen()) << "the room did not open for editing";
    const QSize size = m_screen->size();
    ASSERT_TRUE(waitForStill(QRect(size.width() / 2 - 400, 120, 380, 180))) << "the editor never settled";
    const std::optional<int> bottom = roomBottom();
    ASSERT_TRUE(bottom) << "the opened room has no bottom edge";
    EXPECT_GT(figurePixelsIn(QRect(size.width() / 2 - 120, 0, 240, *bottom)), 400)
        << "the companion is not in its opened room";
    screenshot(QStringLiteral("nook-bottom-panel-editing"));
}

} // namespace
} // namespace plumora::testing
