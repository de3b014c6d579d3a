// The engagement loop as a person meets it: a chat or a rub earns experience that rises beside
// the figure, the day's first quest is claimed with its reward queued, and a companion left
// alone for days asks for the person through the desktop's notifications.

#include "Journeys/Journey.h"

#include "PlumoraAppSupport/Json.h"
#include "TestSupport/EventLoopWait.h"
#include "TestSupport/StandInNotificationServer.h"

#include <QDBusConnection>
#include <QDateTime>
#include <QFile>
#include <QSaveFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QThread>

namespace plumora::testing {
namespace {

const QString kMochi = QStringLiteral("mochi");
const QString kTansy = QStringLiteral("tansy");
// Seconds between the Unix epoch and 2001-01-01, the base of the defaults' dates.
constexpr qint64 kReferenceEpochOffset = 978307200;

// The brand blue the stage draws the experience floats in (and speech bubbles); the figure and
// the desktop have none of it.
bool xpFloatBlue(QRgb pixel)
{
    return qBlue(pixel) >= 170 && qBlue(pixel) - qRed(pixel) >= 120 && qBlue(pixel) - qGreen(pixel) >= 50;
}

// The program with quests on (they are inert until remote flags arrive) and the quests' token
// rewards on, so a claim queues its grant.
class ProgressionJourney : public Journey
{
protected:
    QProcessEnvironment extraProgramEnvironment() const override
    {
        QProcessEnvironment environment;
        for (const char* flag : {"PLUMORA_FEATURE_QUESTS", "PLUMORA_FEATURE_QUEST_REWARD_BUNDLE"})
            environment.insert(QString::fromLatin1(flag), QStringLiteral("enabled"));
        return environment;
    }

    // The signed-in person's entry of a per-user key of the defaults; null while there is none.
    static Json userEntry(const Json& defaults, const char* key)
    {
        const Json byUser = defaults.value(key, Json::object());
        return byUser.is_object() && byUser.size() == 1 ? byUser.begin().value() : Json();
    }
    Json userEntry(const char* key) const { return userEntry(readDefaults(), key); }

    // The companion's experience and the day's missions claimed, from one reading of the defaults.
    struct Earned
    {
        qint64 totalXP = 0;
        int claimedMissions = 0;
    };
    Earned earned(const QString& companionID) const
    {
        const Json defaults = readDefaults();
        Earned earned;
        const Json progression = userEntry(defaults, "plumora.progressionStateByUserKey");
        if (progression.is_object() && progression.contains(companionID.toStdString()))
            earned.totalXP = progression.at(companionID.toStdString()).value("totalXP", qint64(0));
        const Json ledger = userEntry(defaults, "plumora.missionLedgerStateByUserKey");
        if (ledger.is_object() && ledger.contains("dailyMissionSet"))
            for (const Json& mission : ledger.at("dailyMissionSet").value("missions", Json::array()))
                earned.claimedMissions += mission.value("claimed", false) ? 1 : 0;
        return earned;
    }

    // The pixels of the experience labels on the overlay (the tray icon aside): pixels of their
    // blue in clusters no larger than a glyph, on the desktop rather than on the level-up
    // badge's dark fill. A speech bubble of the same blue is one large cluster and does not
    // count; the figure, which wanders, has none of that blue.
    int xpLabelPixels()
    {
        const QRect area = overlayBounds();
        const QImage shot = m_screen->grab(area);
        const int width = shot.width();
        const int height = shot.height();
        const auto index = [width](int x, int y) {
            return std::size_t(y) * std::size_t(width) + std::size_t(x);
        };
        std::vector<char> blue(std::size_t(width) * std::size_t(height), 0);
        const std::optional<ScreenWindow> icon = trayIcon();
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                blue[index(x, y)] = !(icon && icon->geometry.contains(area.topLeft() + QPoint(x, y))) &&
                                    xpFloatBlue(shot.pixel(x, y));
        // Above and below a glyph: the desktop (or a neighbouring label), not the badge's fill.
        const auto onDesktop = [&](int x, int y) {
            return x >= 0 && y >= 0 && x < width && y < height && qGray(shot.pixel(x, y)) >= 90;
        };
        constexpr int glyphPixels = 200;
        constexpr int clearance = 3;
        int label = 0;
        std::vector<QPoint> pending;
        for (int startY = 0; startY < height; ++startY)
            for (int startX = 0; startX < width; ++startX) {
                if (!blue[index(startX, startY)])
                    continue;
                int cluster = 0;
                QRect bounds;
                pending.assign(1, QPoint(startX, startY));
                blue[index(startX, startY)] = 0;
                while (!pending.empty()) {
                    const QPoint at = pending.back();
                    pending.pop_back();
                    ++cluster;
                    bounds |= QRect(at, QSize(1, 1));
                    for (int dy = -1; dy <= 1; ++dy)
                        for (int dx = -1; dx <= 1; ++dx) {
                            const QPoint next = at + QPoint(dx, dy);
                            if (next.x() < 0 || next.y() < 0 || next.x() >= width || next.y() >= height ||
                                !blue[index(next.x(), next.y())])
                                continue;
                            blue[index(next.x(), next.y())] = 0;
                            pending.push_back(next);
                        }
                }
                const int middle = bounds.center().x();
                if (cluster <= glyphPixels && onDesktop(middle, bounds.top() - clearance) &&
                    onDesktop(middle, bounds.bottom() + clearance))
                    label += cluster;
            }
        return label;
    }

    // A label rising: more of the floats' glyphs than there were before.
    bool waitForXPFloat(int before)
    {
        constexpr int labelPixels = 25;
        return waitUntil([&] { return xpLabelPixels() >= before + labelPixels; }, stepTimeout);
    }

    // A short rub back and forth over the figure's head, at a hand's pace: the program samples
    // the pointer 24 times a second and wants a reversal within a second.
    void rubHead()
    {
        const QRect figure = companionBounds();
        const QPoint head(figure.center().x(), figure.top() + int(0.34 * figure.height()));
        constexpr int strokeHalfWidth = 12;
        constexpr int strokes = 12;
        for (int stroke = 0; stroke < strokes; ++stroke) {
            const int side = stroke % 2 == 0 ? -strokeHalfWidth : strokeHalfWidth;
            m_hands->moveTo(head + QPoint(side, 0));
            QThread::msleep(45);
        }
    }
};

TEST_F(ProgressionJourney, TheFirstChatOfTheJourneyRaisesAnXPFloatAndClaimsTheIntroduction)
{
    ASSERT_NO_FATAL_FAILURE(signUpAndMeetTheCompanion());
    ASSERT_TRUE(openComposer()) << "Alt double tap did not open the composer";
    // The composer has none of the floats' blue: it needs no exclusion, and the figure may
    // wander under where it opened.
    const int before = xpLabelPixels();

    m_model->queueCompletion(ChatCompletionScript::text({QStringLiteral("Lovely to meet you.")}));
    sendChatMessage(QStringLiteral("Hi, my name is Demo"));
    EXPECT_TRUE(waitForXPFloat(before)) << "no XP float rose beside the figure";

    // The claim pays into the grant queue and the defaults keep both (flushed within 250 ms).
    const auto introductionClaimed = [&] {
        const Json ledger = userEntry("plumora.missionLedgerStateByUserKey");
        if (!ledger.is_object() || !ledger.contains("dailyMissionSet"))
            return false;
        const Json& day = ledger.at("dailyMissionSet");
        if (day.value("tutorialDay", 0) != 1)
            return false;
        for (const Json& mission : day.value("missions", Json::array()))
            if (mission.value("id", std::string()) == "d1-introduce")
                return mission.value("title", std::string()) == "Tell them your name" &&
                       mission.value("claimed", false);
        return false;
    };
    EXPECT_TRUE(waitUntil(introductionClaimed, stepTimeout))
        << "\"Tell them your name\" is not claimed in the defaults";
    const auto grantQueued = [&] {
        const Json grants = userEntry("plumora.pendingGrantsByUserKey");
        if (!grants.is_object())
            return false;
        for (const Json& grant : grants.value("grants", Json::array()))
            if (grant.value("idempotencyKey", std::string()).ends_with("|mission_claim|d1-introduce"))
                return true;
        return false;
    };
    EXPECT_TRUE(waitUntil(grantQueued, stepTimeout)) << "the introduction's grant is not in the defaults";
}

TEST_F(ProgressionJourney, ARubOnTheHeadRaisesAnXPFloat)
{
    ASSERT_NO_FATAL_FAILURE(signUpAndMeetTheCompanion());
    const int before = xpLabelPixels();
    const Earned earnedBefore = earned(kMochi);

    // A person rubs until the companion leans into it; the figure may have wandered meanwhile.
    const bool petted = waitUntil(
        [&] {
            rubHead();
            return m_journal
                ->waitForMessage(QStringLiteral("leaned into that (1/"), std::chrono::milliseconds(0),
                                 QStringLiteral("status"))
                .has_value();
        },
        stepTimeout);
    ASSERT_TRUE(petted) << "the rub was not taken as a pet";
    EXPECT_TRUE(waitForXPFloat(before)) << "no XP float rose beside the figure";
    // One XP for a pat that raised care, times 1.5 at the starting care of 70; a mission the
    // pat's settling claimed (the adoption) pays its own.
    constexpr qint64 claimXP = 15;
    const auto petXP = [&] {
        const Earned now = earned(kMochi);
        return now.totalXP - earnedBefore.totalXP -
               claimXP * (now.claimedMissions - earnedBefore.claimedMissions);
    };
    EXPECT_TRUE(waitUntil([&] { return petXP() == 2; }, stepTimeout))
        << "the pet earned " << petXP() << " XP";
}

// The stand-in notification server on the desktop's session bus, where the program looks for one.
class CareWarningJourney : public ProgressionJourney
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ProgressionJourney::SetUp());
        m_bus = std::make_unique<QDBusConnection>(
            QDBusConnection::connectToBus(m_desktop->busAddress(), QStringLiteral("journey-notifications")));
        ASSERT_TRUE(m_bus->isConnected()) << m_bus->lastError().message().toStdString();
        ASSERT_TRUE(m_bus->registerVirtualObject(kNotificationsPath, &m_notifications));
        ASSERT_TRUE(m_bus->registerService(kNotificationsService));
    }
    void TearDown() override
    {
        ProgressionJourney::TearDown();
        if (m_bus) {
            m_bus->unregisterService(kNotificationsService);
            m_bus->unregisterObject(kNotificationsPath);
            m_bus.reset();
            QDBusConnection::disconnectFromBus(QStringLiteral("journey-notifications"));
        }
    }

    StandInNotificationServer m_notifications;
    std::unique_ptr<QDBusConnection> m_bus;
};

TEST_F(CareWarningJourney, ACompanionLeftForDaysAsksForThePersonAfterSignIn)
{
    ASSERT_NO_FATAL_FAILURE(signUpAndMeetTheCompanion());
    ASSERT_NO_FATAL_FAILURE(quit());
    EXPECT_TRUE(m_notifications.shown().empty()) << "a fresh companion needs nobody";

    // Tansy, not the companion on the desktop, at care 31 and last looked after three days ago.
    const std::string userKey = accountUserKey();
    ASSERT_FALSE(userKey.empty());
    Json defaults = readDefaults();
    const qint64 threeDaysAgo = QDateTime::currentSecsSinceEpoch() - 3 * 86400 - kReferenceEpochOffset;
    defaults["plumora.careStateByUserKey"][userKey][kTansy.toStdString()] = {
        {"care", 31}, {"dailyActionUsageByDay", Json::object()}, {"lastDecayTickAt", threeDaysAgo}};
    ASSERT_NO_FATAL_FAILURE(writeDefaults(defaults));

    ASSERT_NO_FATAL_FAILURE(launch());
    const std::vector<ShownNotification> expected{
        {QStringLiteral("Your companion needs you"),
         QStringLiteral("Tansy is feeling neglected. Drop in to feed or pat.")}};
    EXPECT_TRUE(waitUntil([&] { return m_notifications.shown() == expected; }, stepTimeout))
        << ::testing::PrintToString(m_notifications.shown());
}

} // namespace
} // namespace plumora::testing
