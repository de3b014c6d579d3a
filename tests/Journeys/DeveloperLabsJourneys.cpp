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

// How far in from a slider's ends it is pressed to take it to an end.
inline constexpr int kLabsSliderEndInset = 4;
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
        return openTheDevTab();
    }
    // Taps the lab's tile named `name`, turned into view first.
    void tapLabTile(const QString& name)
    {
        EXPECT_TRUE(tapDevItem(name)) << "no " << name.toStdString() << " tile";
    }
    // Takes the slider named `name` to its right end or its left one.
    void takeSliderToItsEnd(const QString& name, bool right)
    {
        const std::optional<QRect> slider = devItemInView(name);
        ASSERT_TRUE(slider) << "no " << name.toStdString() << " slider";
        m_hands->click(
            QPoint(right ? slider->right() - kLabsSliderEndInset : slider->left() + kLabsSliderEndInset,
                   slider->center().y()));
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

    ASSERT_TRUE(devItemInView(QStringLiteral("Drain Queue"))) << "no engagement lab";
    screenshot(QStringLiteral("developer-labs-engagement"));
    tapLabTile(QStringLiteral("Complete Mission"));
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

    tapLabTile(QStringLiteral("Drain Queue"));
    EXPECT_TRUE(waitUntil([&] { return grantStatus() == "confirmed"; }, stepTimeout))
        << "the drained grant was not confirmed";

    // Twice on the same day: the second press finds every daily done and claims nothing again.
    tapLabTile(QStringLiteral("Complete All"));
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
    tapLabTile(QStringLiteral("Complete All"));
    tapLabTile(QStringLiteral("Drain Queue"));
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

    ASSERT_TRUE(devItemInView(QStringLiteral("Next day"))) << "no journey lab";
    screenshot(QStringLiteral("developer-labs-journey-day-one"));
    tapLabTile(QStringLiteral("Next day"));
    ASSERT_TRUE(waitUntil([&] { return storedDay().value("tutorialDay", 0) == 2; }, stepTimeout))
        << "Next day did not make today Day 2";

    // Day 2's missions done and claimed fill the grant ledger; the reset empties it before Day 1's
    // live missions are settled again.
    ASSERT_TRUE(devItemInView(QStringLiteral("Reset to Day 1"))) << "no journey lab's last row";
    screenshot(QStringLiteral("developer-labs-journey-day-two"));
    // Day 2's set, as the tile counts it.
    tapLabTile(QStringLiteral("Complete all %1").arg(storedDay().value("missions", Json::array()).size()));
    ASSERT_TRUE(waitUntil([&] { return !storedGrants().empty(); }, stepTimeout))
        << "Complete all granted nothing";
    std::set<std::string> dayTwoGrants;
    for (const Json& grant : storedGrants())
        dayTwoGrants.insert(grant.value("idempotencyKey", std::string()));
    tapLabTile(QStringLiteral("Reset to Day 1"));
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

    ASSERT_TRUE(devItemInView(QStringLiteral("Companion Size"))) << "no size slider";
    screenshot(QStringLiteral("developer-labs-size"));
    ASSERT_NO_FATAL_FAILURE(takeSliderToItsEnd(QStringLiteral("Companion Size"), true));
    EXPECT_TRUE(
        waitUntil([&] { return standingFigureBounds().height() > before.height() * 3 / 2; }, stepTimeout))
        << "the figure did not grow: " << standingFigureBounds().height() << " from " << before.height();
    screenshot(QStringLiteral("developer-labs-size-large"));
    ASSERT_NO_FATAL_FAILURE(takeSliderToItsEnd(QStringLiteral("Companion Size"), false));
    EXPECT_TRUE(
        waitUntil([&] { return standingFigureBounds().height() < before.height() * 5 / 4; }, stepTimeout))
        << "the figure did not shrink back";

    // The three holds to their ends: the hop lasts at least their sum.
    for (const char* hold : {"Takeoff Hold", "Airborne Hold", "Landing Hold"})
        ASSERT_NO_FATAL_FAILURE(takeSliderToItsEnd(QString::fromLatin1(hold), true));
    screenshot(QStringLiteral("developer-labs-jump-holds"));
    const QString jumpTile = QStringLiteral("Jump \u2191 / \u2193");
    ASSERT_TRUE(devItemInView(jumpTile)) << "no test hop tile";
    beginStep();
    QElapsedTimer hop;
    hop.start();
    tapLabTile(jumpTile);
    const auto landed = waitForEvent(QStringLiteral("status"), QStringLiteral("hopped up"), stepTimeout);
    ASSERT_TRUE(landed) << "the test hop did not land on its ledge";
    EXPECT_GE(hop.elapsed(), kLabsHeldHopMs) << "the hop did not take the edited holds";
    screenshot(QStringLiteral("developer-labs-jump-up"));

    tapLabTile(QStringLiteral("Copy Manifest Values"));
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
