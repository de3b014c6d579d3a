// A reward earned while the program was away waits for the person in a box on the desktop when
// they come back: holding the box opens it, its reward shows until they put it away, and the
// program remembers the box as opened. The second reveal is off until remote flags arrive, so
// the journey turns it on through the program's flag environment.

#include "Journeys/Journey.h"

#include "PlumoraAppSupport/Json.h"
#include "TestSupport/EventLoopWait.h"

#include <QDate>

namespace plumora::testing {
namespace {

const std::string chestKey = "ember_milestone|3";

class RewardRevealJourney : public Journey
{
protected:
    QProcessEnvironment extraProgramEnvironment() const override
    {
        QProcessEnvironment environment;
        environment.insert(QStringLiteral("PLUMORA_FEATURE_REWARD_REVEAL_V2"), QStringLiteral("enabled"));
        return environment;
    }

    // The stored grant of the chest still waits for its reveal.
    bool chestRevealPending(const std::string& userKey) const
    {
        const Json ledger =
            readDefaults().value("plumora.pendingGrantsByUserKey", Json::object()).value(userKey, Json());
        if (!ledger.is_object())
            return false;
        for (const Json& grant : ledger.value("grants", Json::array()))
            if (grant.value("idempotencyKey", "") == chestKey)
                return grant.value("revealPending", false);
        return false;
    }
};

TEST_F(RewardRevealJourney, AStoredRewardWaitsInItsBoxAndHoldingItOpensIt)
{
    ASSERT_NO_FATAL_FAILURE(signUpAndMeetTheCompanion());
    ASSERT_NO_FATAL_FAILURE(quit());

    const std::string userKey = accountUserKey();
    ASSERT_FALSE(userKey.empty());
    // An ember chest earned before the last quit, settled with the backend, never opened.
    const std::string today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")).toStdString();
    Json defaults = readDefaults();
    defaults["plumora.pendingGrantsByUserKey"] = {{userKey,
                                                   {{"grants",
                                                     {{{"idempotencyKey", chestKey},
                                                       {"event", "emberMilestone"},
                                                       {"localDay", today},
                                                       {"createdAt", 0},
                                                       {"tokenDelta", 25},
                                                       {"revealPending", true},
                                                       {"status", "confirmed"}}}}}}};
    ASSERT_NO_FATAL_FAILURE(writeDefaults(defaults));

    ASSERT_NO_FATAL_FAILURE(launch());
    // The box's card is 232 points wide, the reward's 300.
    ASSERT_TRUE(waitUntil([&] { return overlayTakesEveryClick(); }, stepTimeout))
        << "no box waits on the desktop";
    const QRect box = settledRevealBox(200, stepTimeout);
    ASSERT_FALSE(box.isEmpty()) << "no box waits on the desktop";
    screenshot(QStringLiteral("reward-reveal-box"));
    EXPECT_LT(box.width(), 260) << "the box shows, not a reward's card";

    ASSERT_TRUE(pressOnOverlay(box.center())) << "the overlay heard no press on the box";
    const bool opened = waitUntil([&] { return !chestRevealPending(userKey); }, stepTimeout);
    m_hands->release();
    ASSERT_TRUE(opened) << "holding the box did not open it";

    ASSERT_TRUE(waitUntil([&] { return revealCardBounds().width() > 280; }, stepTimeout))
        << "the opened box shows no reward";
    screenshot(QStringLiteral("reward-reveal-card"));
    EXPECT_TRUE(overlayTakesEveryClick());

    // Done, 40 points tall, is the card's last row, 22 points above its bottom edge.
    const QRect card = revealCardBounds();
    m_hands->click(QPoint(card.center().x(), card.bottom() - 42));
    EXPECT_TRUE(
        waitUntil([&] { return !overlayTakesEveryClick() && revealCardBounds().isEmpty(); }, stepTimeout))
        << "the reward stayed after Done";
}

} // namespace
} // namespace plumora::testing
