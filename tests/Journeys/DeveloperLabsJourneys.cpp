// The developer tab's labs with the quests on, signed up: the Engagement Lab's "Complete Mission"
// claims the first daily in the stored ledger and "Drain Queue" puts its grant in the local
// backend once, however often "Complete All" is pressed; the Journey Lab's "Next day" makes today
// Day 2 and "Reset to Day 1" brings Day 1 back with the grant ledger empty; the tuning card's size
// slider resizes the figure live, the Jump Lab's hop takes its edited holds and its Copy puts the
// snippet on the clipboard.

#include "Journeys/DoruDevTabJourney.h"

#include <QElapsedTimer>

namespace plumora::testing {
namespace {

// From the tab's end (the gift lab last), the wheel notches back up to each lab, and the places
// of the tiles there from the panel's bottom-left: the first column's centre and the pitch of the
// two-column grids.
inline constexpr int kLabsWheelToTheEnd = 120;
inline constexpr int kLabsNotchesUpToTheEngagementTiles = 26;
inline constexpr QPoint kLabsEngagementFirstTileFromBottomLeft(128, 300);
inline constexpr int kLabsNotchesUpToTheJourneyTiles = 19;
inline constexpr QPoint kLabsJourneyLastRowFromBottomLeft(128, 200);
inline constexpr int kLabsNotchesUpToTheJourneySteps = 26;
inline constexpr QPoint kLabsJourneyStepsFromBottomLeft(128, 300);
inline constexpr QPoint kLabsTilePitch(190, 64);
// From the tab's top: the tuning card's size slider's track, its left and right ends; the Jump
// Lab's test tile, the three hold sliders' right ends and the copy tile, each after its notches.
inline constexpr int kLabsNotchesDownToTheSize = 8;
inline constexpr QPoint kLabsSizeLeftFromTop(40, 300);
inline constexpr QPoint kLabsSizeRightFromTop(400, 300);
inline constexpr int kLabsNotchesDownToTheJumpTiles = 14;
inline constexpr QPoint kLabsJumpTestTileFromTop(128, 300);
inline constexpr int kLabsNotchesDownToTheHolds = 18;
inline constexpr QPoint kLabsTakeoffHoldRightFromTop(400, 200);
inline constexpr int kLabsHoldPitch = 90;
inline constexpr int kLabsNotchesDownToTheCopyTile = 26;
inline constexpr QPoint kLabsCopyTileFromTop(128, 300);
// The three holds at their ends make a hop last at least this long; the pack's own hop is done in
// well under a second.
inline constexpr qint64 kLabsHeldHopMs = 3000;

class DeveloperLabsJourney : public DoruDevTabJourney
{
protected:
    QProcessEnvironment extraProgramEnvironment() const override
    {
        QProcessEnvironment environment = DoruDevTabJourney::extraProgramEnvironment();
        for (const char* flag : {"PLUMORA_FEATURE_QUESTS", "PLUMORA_FEATURE_QUEST_KNOCK",
                                 "PLUMORA_FEATURE_EMBER_STREAK", "PLUMORA_FEATURE_QUEST_REWARD_BUNDLE"})
            environment.insert(QString::fromLatin1(flag), QStringLiteral("enabled"));
        return environment;
    }
    std::optional<QString> offeredCompanions() const override { return QStringLiteral("mochi,tansy"); }

    // Signed up with the developer tab open at its top: answers the panel.
    std::optional<QRect> openTheLabs()
    {
        if (!signUpWithTheUserSectionClosed())
            return std::nullopt;
        return openTheDevTab(0);
    }
    // `notches` of the wheel over the panel (button 4 up, 5 down); each moves the tab by a fixed
    // step, so a short rest between them is enough.
    void turnTheWheel(const QRect& panelGeometry, int notches, int button)
    {
        using namespace std::chrono_literals;
        for (int notch = 0; notch < notches; ++notch) {
            m_hands->click(panelGeometry.center(), std::uint8_t(button));
            QElapsedTimer rest;
            rest.start();
            waitUntil([&] { return rest.elapsed() > 40; }, 1s);
        }
        waitForPanelToSettle();
    }
    // The tab turned to its end, then `notchesUp` back.
    void fromTheEnd(const QRect& panelGeometry, int notchesUp)
    {
        turnTheWheel(panelGeometry, kLabsWheelToTheEnd, 5);
        turnTheWheel(panelGeometry, notchesUp, 4);
    }
    // The tab turned to its top, then `notchesDown` down.
    void fromTheTop(const QRect& panelGeometry, int notchesDown)
    {
        turnTheWheel(panelGeometry, kLabsWheelToTheEnd, 4);
        turnTheWheel(panelGeometry, notchesDown, 5);
    }
    static QPoint fromBottomLeft(const QRect& panelGeometry, QPoint place)
    {
        return {panelGeometry.left() + place.x(), panelGeometry.bottom() - place.y()};
    }
    static QPoint gridTile(QPoint first, int index)
    {
        return first + QPoint(kLabsTilePitch.x() * (index % 2), -kLabsTilePitch.y() * (index / 2));
    }

    // The signed-in person's stored daily set; null while there is none.
    Json storedDay() const
    {
        const Json byUser = readDefaults().value("plumora.missionLedgerStateByUserKey", Json::object());
        if (!byUser.is_object() || byUser.size() != 1)
            return Json();
        return byUser.begin().value().value("dailyMissionSet", Json());
    }
    // The signed-in person's stored grants; empty while there are none.
    Json storedGrants() const
    {
        const Json byUser = readDefaults().value("plumora.pendingGrantsByUserKey", Json::object());
        if (!byUser.is_object() || byUser.size() != 1)
            return Json::array();
        return byUser.begin().value().value("grants", Json::array());
    }
    static std::optional<Json> missionNamed(const Json& day, const std::string& id)
    {
        if (!day.is_object())
            return std::nullopt;
        for (const Json& mission : day.value("missions", Json::array()))
            if (mission.value("id", std::string()) == id)
                return std::optional<Json>(std::in_place, mission);
        return std::nullopt;
    }
};

TEST_F(DeveloperLabsJourney, CompleteMissionClaimsTheFirstDailyAndDrainStoresItsGrantOnce)
{
    using namespace std::chrono_literals;
    const std::optional<QRect> dev = openTheLabs();
    ASSERT_TRUE(dev) << "the developer tab did not show";
    ASSERT_TRUE(waitUntil([&] { return storedDay().is_object(); }, stepTimeout)) << "no daily set stored";
    std::string first;
    for (const Json& mission : storedDay().value("missions", Json::array()))
        if (!mission.value("completed", false)) {
            first = mission.value("id", std::string());
            break;
        }
    ASSERT_FALSE(first.empty()) << "every daily is done already";

    fromTheEnd(*dev, kLabsNotchesUpToTheEngagementTiles);
    screenshot(QStringLiteral("developer-labs-engagement"));
    const QPoint completeMission = fromBottomLeft(*dev, gridTile(kLabsEngagementFirstTileFromBottomLeft, 1));
    m_hands->click(completeMission);
    ASSERT_TRUE(waitUntil(
        [&] {
            const auto mission = missionNamed(storedDay(), first);
            return mission && mission->value("claimed", false);
        },
        stepTimeout))
        << first << " is not claimed in the stored ledger";
    const std::string key = "|mission_claim|" + first;
    const auto grantStatus = [&]() -> std::string {
        for (const Json& grant : storedGrants())
            if (grant.value("idempotencyKey", std::string()).ends_with(key))
                return grant.value("status", std::string());
        return {};
    };
    ASSERT_FALSE(grantStatus().empty()) << "no grant queued for " << first;

    m_hands->click(fromBottomLeft(*dev, gridTile(kLabsEngagementFirstTileFromBottomLeft, 5)));
    EXPECT_TRUE(waitUntil([&] { return grantStatus() == "confirmed"; }, stepTimeout))
        << "the drained grant was not confirmed";

    // Twice on the same day: the second press finds every daily done and claims nothing again.
    const QPoint completeAll = fromBottomLeft(*dev, gridTile(kLabsEngagementFirstTileFromBottomLeft, 2));
    m_hands->click(completeAll);
    ASSERT_TRUE(waitUntil(
        [&] {
            for (const Json& mission : storedDay().value("missions", Json::array()))
                if (!mission.value("completed", false) &&
                    mission.value("feature", std::string()) == "selfConfirm")
                    return false;
            return true;
        },
        stepTimeout))
        << "Complete All left a daily open";
    const std::size_t grantsAfterOne = storedGrants().size();
    m_hands->click(completeAll);
    m_hands->click(fromBottomLeft(*dev, gridTile(kLabsEngagementFirstTileFromBottomLeft, 5)));
    screenshot(QStringLiteral("developer-labs-engagement-drained"));
    EXPECT_TRUE(waitUntil(
        [&] {
            const Json grants = storedGrants();
            return std::ranges::all_of(grants, [](const Json& grant) {
                return grant.value("status", std::string()) == "confirmed";
            });
        },
        stepTimeout))
        << "the grants were not all confirmed";
    EXPECT_EQ(storedGrants().size(), grantsAfterOne) << "the second Complete All queued a grant";

    ASSERT_NO_FATAL_FAILURE(quit());
    const std::optional<QVariant> rows = localBackendValue(
        QStringLiteral("SELECT COUNT(*) FROM reward_grants WHERE idempotency_key LIKE '%%1'")
            .arg(QString::fromStdString(key)));
    ASSERT_TRUE(rows) << "the local backend could not be read";
    EXPECT_EQ(rows->toLongLong(), 1) << "the mission's grant is stored once";
}

TEST_F(DeveloperLabsJourney, NextDayMakesTodayDayTwoAndResetBringsDayOneBackWithNoGrants)
{
    const std::optional<QRect> dev = openTheLabs();
    ASSERT_TRUE(dev) << "the developer tab did not show";
    ASSERT_TRUE(waitUntil([&] { return storedDay().value("tutorialDay", 0) == 1; }, stepTimeout))
        << "the journey did not start at Day 1";

    fromTheEnd(*dev, kLabsNotchesUpToTheJourneySteps);
    screenshot(QStringLiteral("developer-labs-journey-day-one"));
    m_hands->click(fromBottomLeft(*dev, gridTile(kLabsJourneyStepsFromBottomLeft, 1)));
    ASSERT_TRUE(waitUntil([&] { return storedDay().value("tutorialDay", 0) == 2; }, stepTimeout))
        << "Next day did not make today Day 2";

    // Day 2's missions done and claimed fill the grant ledger; the reset empties it.
    fromTheEnd(*dev, kLabsNotchesUpToTheJourneyTiles);
    screenshot(QStringLiteral("developer-labs-journey-day-two"));
    m_hands->click(fromBottomLeft(*dev, gridTile(kLabsJourneyLastRowFromBottomLeft, 0)));
    ASSERT_TRUE(waitUntil([&] { return !storedGrants().empty(); }, stepTimeout))
        << "Complete all granted nothing";
    m_hands->click(fromBottomLeft(*dev, gridTile(kLabsJourneyLastRowFromBottomLeft, 1)));
    EXPECT_TRUE(waitUntil([&] { return storedDay().value("tutorialDay", 0) == 1; }, stepTimeout))
        << "Reset to Day 1 did not bring Day 1 back";
    EXPECT_TRUE(waitUntil([&] { return storedGrants().empty(); }, stepTimeout))
        << "the grant ledger kept grants";
    screenshot(QStringLiteral("developer-labs-journey-reset"));
}

TEST_F(DeveloperLabsJourney, TheSizeSliderResizesTheFigureAndTheJumpLabHopsWithItsEditsAndCopiesThem)
{
    const std::optional<QRect> dev = openTheLabs();
    ASSERT_TRUE(dev) << "the developer tab did not show";
    const QRect before = settledFigure();
    ASSERT_FALSE(before.isEmpty()) << "no figure on the desktop";

    fromTheTop(*dev, kLabsNotchesDownToTheSize);
    screenshot(QStringLiteral("developer-labs-size"));
    m_hands->click(dev->topLeft() + kLabsSizeRightFromTop);
    EXPECT_TRUE(waitUntil([&] { return figureBounds().height() > before.height() * 3 / 2; }, stepTimeout))
        << "the figure did not grow: " << figureBounds().height() << " from " << before.height();
    screenshot(QStringLiteral("developer-labs-size-large"));
    m_hands->click(dev->topLeft() + kLabsSizeLeftFromTop);
    EXPECT_TRUE(waitUntil([&] { return figureBounds().height() < before.height() * 3 / 2; }, stepTimeout))
        << "the figure did not shrink back";

    // The three holds to their ends: the hop lasts at least their sum.
    fromTheTop(*dev, kLabsNotchesDownToTheHolds);
    screenshot(QStringLiteral("developer-labs-jump-holds"));
    for (int hold = 0; hold < 3; ++hold)
        m_hands->click(dev->topLeft() + kLabsTakeoffHoldRightFromTop + QPoint(0, kLabsHoldPitch * hold));
    fromTheTop(*dev, kLabsNotchesDownToTheJumpTiles);
    beginStep();
    QElapsedTimer hop;
    hop.start();
    m_hands->click(dev->topLeft() + kLabsJumpTestTileFromTop);
    const auto landed = waitForEvent(QStringLiteral("status"), QStringLiteral("hopped up"), stepTimeout);
    ASSERT_TRUE(landed) << "the test hop did not land on its ledge";
    EXPECT_GE(hop.elapsed(), kLabsHeldHopMs) << "the hop did not take the edited holds";
    screenshot(QStringLiteral("developer-labs-jump-up"));

    fromTheTop(*dev, kLabsNotchesDownToTheCopyTile);
    m_hands->click(dev->topLeft() + kLabsCopyTileFromTop);
    EXPECT_TRUE(waitUntil(
        [&] {
            const QString copied = m_screen->clipboardText();
            return copied.startsWith(QStringLiteral("\"dockHop\": {\n")) &&
                   copied.contains(QStringLiteral("    \"airborneHold\": 1.20,\n"));
        },
        stepTimeout))
        << "the clipboard holds " << m_screen->clipboardText().toStdString();
    screenshot(QStringLiteral("developer-labs-jump-copied"));
}

} // namespace
} // namespace plumora::testing
