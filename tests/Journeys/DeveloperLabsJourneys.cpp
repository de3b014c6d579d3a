// The developer tab's labs with the quests on, signed up: the Engagement Lab's "Complete Mission"
// claims the first daily in the stored ledger and "Drain Queue" puts its grant in the local
// backend once, however often "Complete All" is pressed; the Journey Lab's "Next day" makes today
// Day 2 and "Reset to Day 1" brings Day 1 back with the grant ledger empty; the tuning card's size
// slider resizes the figure live, the Jump Lab's hop takes its edited holds and its Copy puts the
// snippet on the clipboard.

#include "Journeys/DoruDevTabJourney.h"

#include <QElapsedTimer>

#include <set>

namespace plumora::testing {
namespace {

// From the tab's end (the proactivity, diagnostics and gift animation cards below the labs), the
// wheel notches back up to each lab's tiles, and
// their places from the panel's bottom-left (where the status line above the page comes and goes,
// the page keeps its distance from the bottom): the grids' first tile, and their pitch. Today is
// Day 1, whose four missions stand between the journey lab's steps and its last row.
inline constexpr int kLabsWheelToTheEnd = 150;
inline constexpr int kLabsNotchesUpToTheEngagementTiles = 34;
inline constexpr QPoint kLabsEngagementTilesFromBottomLeft(126, 400);
inline constexpr int kLabsNotchesUpToTheJourneySteps = 29;
inline constexpr QPoint kLabsJourneyStepsFromBottomLeft(126, 298);
inline constexpr int kLabsNotchesUpToTheJourneyLastRow = 23;
inline constexpr QPoint kLabsJourneyLastRowFromBottomLeft(126, 184);
inline constexpr QPoint kLabsTilePitch(190, 64);
// From the tab's top, notches down to the tuning card's size slider, with its track's two ends;
// to the Jump Lab's test tile; to its three hold sliders, with the first one's right end and the
// sliders' pitch; and to its copy tile.
inline constexpr int kLabsNotchesDownToTheSize = 12;
inline constexpr QPoint kLabsSizeLeftFromBottomLeft(40, 87);
inline constexpr QPoint kLabsSizeRightFromBottomLeft(402, 87);
inline constexpr int kLabsNotchesDownToTheJumpTiles = 21;
inline constexpr QPoint kLabsJumpTestTileFromBottomLeft(126, 245);
inline constexpr int kLabsNotchesDownToTheHolds = 29;
inline constexpr QPoint kLabsTakeoffHoldRightFromBottomLeft(402, 365);
inline constexpr int kLabsSliderPitch = 120;
inline constexpr int kLabsNotchesDownToTheCopyTile = 36;
inline constexpr QPoint kLabsCopyTileFromBottomLeft(126, 284);
// The three holds at their ends make a hop last at least this long; the pack's own hop is done in
// under a second.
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

    // Signed up earlier, with the developer tab open at its top: answers the panel.
    std::optional<QRect> openTheLabs()
    {
        if (!returnToTheSettings())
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
    // The tab, opened at its top, turned to `notchesDown` from there.
    void toNotchFromTheTop(const QRect& panelGeometry, int notchesDown)
    {
        const int turn = notchesDown - m_notchesFromTheTop;
        turnTheWheel(panelGeometry, std::abs(turn), turn < 0 ? 4 : 5);
        m_notchesFromTheTop = notchesDown;
    }
    // Taps a place given from the panel's bottom-left, as the panel stands now.
    void tapFromBottomLeft(QPoint place)
    {
        const std::optional<ScreenWindow> open = panel();
        if (!open)
            return;
        m_hands->click(QPoint(open->geometry.left() + place.x(), open->geometry.bottom() - place.y()));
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

    int m_notchesFromTheTop = 0;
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
    tapFromBottomLeft(gridTile(kLabsEngagementTilesFromBottomLeft, 1));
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

    tapFromBottomLeft(gridTile(kLabsEngagementTilesFromBottomLeft, 5));
    EXPECT_TRUE(waitUntil([&] { return grantStatus() == "confirmed"; }, stepTimeout))
        << "the drained grant was not confirmed";

    // Twice on the same day: the second press finds every daily done and claims nothing again.
    tapFromBottomLeft(gridTile(kLabsEngagementTilesFromBottomLeft, 2));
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
    tapFromBottomLeft(gridTile(kLabsEngagementTilesFromBottomLeft, 2));
    tapFromBottomLeft(gridTile(kLabsEngagementTilesFromBottomLeft, 5));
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

TEST_F(DeveloperLabsJourney, NextDayMakesTodayDayTwoAndResetBringsDayOneBackWithTheGrantLedgerEmptied)
{
    const std::optional<QRect> dev = openTheLabs();
    ASSERT_TRUE(dev) << "the developer tab did not show";
    ASSERT_TRUE(waitUntil([&] { return storedDay().value("tutorialDay", 0) == 1; }, stepTimeout))
        << "the journey did not start at Day 1";

    fromTheEnd(*dev, kLabsNotchesUpToTheJourneySteps);
    screenshot(QStringLiteral("developer-labs-journey-day-one"));
    tapFromBottomLeft(gridTile(kLabsJourneyStepsFromBottomLeft, 1));
    ASSERT_TRUE(waitUntil([&] { return storedDay().value("tutorialDay", 0) == 2; }, stepTimeout))
        << "Next day did not make today Day 2";

    // Day 2's missions done and claimed fill the grant ledger; the reset empties it before Day 1's
    // live missions are settled again.
    fromTheEnd(*dev, kLabsNotchesUpToTheJourneyLastRow);
    screenshot(QStringLiteral("developer-labs-journey-day-two"));
    tapFromBottomLeft(gridTile(kLabsJourneyLastRowFromBottomLeft, 0));
    ASSERT_TRUE(waitUntil([&] { return !storedGrants().empty(); }, stepTimeout))
        << "Complete all granted nothing";
    std::set<std::string> dayTwoGrants;
    for (const Json& grant : storedGrants())
        dayTwoGrants.insert(grant.value("idempotencyKey", std::string()));
    tapFromBottomLeft(gridTile(kLabsJourneyLastRowFromBottomLeft, 1));
    EXPECT_TRUE(waitUntil([&] { return storedDay().value("tutorialDay", 0) == 1; }, stepTimeout))
        << "Reset to Day 1 did not bring Day 1 back";
    // The emptied ledger holds at most what the rebuilt day's live missions pay again at once.
    EXPECT_TRUE(waitUntil(
        [&] {
            return std::ranges::none_of(storedGrants(), [&](const Json& grant) {
                return dayTwoGrants.contains(grant.value("idempotencyKey", std::string()));
            });
        },
        stepTimeout))
        << "the grant ledger kept Day 2's grants";
    screenshot(QStringLiteral("developer-labs-journey-reset"));
}

TEST_F(DeveloperLabsJourney, TheSizeSliderResizesTheFigureAndTheJumpLabHopsWithItsEditsAndCopiesThem)
{
    const std::optional<QRect> dev = openTheLabs();
    ASSERT_TRUE(dev) << "the developer tab did not show";
    // The figure's own height, without a bubble it may be showing.
    ASSERT_FALSE(settledFigure().isEmpty()) << "no figure on the desktop";
    const QRect before = standingFigureBounds();

    toNotchFromTheTop(*dev, kLabsNotchesDownToTheSize);
    screenshot(QStringLiteral("developer-labs-size"));
    tapFromBottomLeft(kLabsSizeRightFromBottomLeft);
    EXPECT_TRUE(
        waitUntil([&] { return standingFigureBounds().height() > before.height() * 3 / 2; }, stepTimeout))
        << "the figure did not grow: " << standingFigureBounds().height() << " from " << before.height();
    screenshot(QStringLiteral("developer-labs-size-large"));
    tapFromBottomLeft(kLabsSizeLeftFromBottomLeft);
    EXPECT_TRUE(
        waitUntil([&] { return standingFigureBounds().height() < before.height() * 5 / 4; }, stepTimeout))
        << "the figure did not shrink back";

    // The three holds to their ends: the hop lasts at least their sum.
    toNotchFromTheTop(*dev, kLabsNotchesDownToTheHolds);
    for (int hold = 0; hold < 3; ++hold)
        tapFromBottomLeft(kLabsTakeoffHoldRightFromBottomLeft - QPoint(0, kLabsSliderPitch * hold));
    screenshot(QStringLiteral("developer-labs-jump-holds"));
    toNotchFromTheTop(*dev, kLabsNotchesDownToTheJumpTiles);
    beginStep();
    QElapsedTimer hop;
    hop.start();
    tapFromBottomLeft(kLabsJumpTestTileFromBottomLeft);
    const auto landed = waitForEvent(QStringLiteral("status"), QStringLiteral("hopped up"), stepTimeout);
    ASSERT_TRUE(landed) << "the test hop did not land on its ledge";
    EXPECT_GE(hop.elapsed(), kLabsHeldHopMs) << "the hop did not take the edited holds";
    screenshot(QStringLiteral("developer-labs-jump-up"));

    toNotchFromTheTop(*dev, kLabsNotchesDownToTheCopyTile);
    tapFromBottomLeft(kLabsCopyTileFromBottomLeft);
    EXPECT_TRUE(waitUntil(
        [&] {
            const QString copied = m_screen->clipboardText();
            return copied.startsWith(QStringLiteral("\"dockHop\": {\n")) &&
                   copied.contains(QStringLiteral("    \"airborneHold\": 1.")) &&
                   copied.contains(QStringLiteral("    \"landingHold\": 1.")) &&
                   copied.contains(QStringLiteral("mochi_jumping_A_phase1"));
        },
        stepTimeout))
        << "the clipboard holds " << m_screen->clipboardText().toStdString();
    screenshot(QStringLiteral("developer-labs-jump-copied"));
}

} // namespace
} // namespace plumora::testing
