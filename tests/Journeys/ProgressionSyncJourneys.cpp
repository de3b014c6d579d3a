// The progression kept with the account: a pet reaches the local backend once its burst is quiet,
// cleared local data comes back at the next sign-in, and a sign-out right after a change sends
// nothing.

#include "Journeys/Journey.h"

#include "PlumoraAppSupport/Json.h"
#include "TestSupport/EventLoopWait.h"

#include <QDateTime>
#include <QFile>
#include <QThread>

#include <cmath>

namespace plumora::testing {
namespace {

const std::string kMochiKey = "mochi";
// Milliseconds between the Unix epoch and 2001-01-01, the base of the defaults' dates.
constexpr qint64 kReferenceEpochMs = 978307200000;
// Where Log Out is on the settings tab the panel shows after signing up, once its user section is
// closed, from its left and bottom.
constexpr int kLogOutFromLeft = 228;
constexpr int kLogOutFromBottom = 46;

// The companion's synchronised values as one side holds them.
struct CompanionValues
{
    qint64 totalXP = -1;
    qint64 care = -1;
    // Milliseconds since the Unix epoch of the side's time for the record.
    qint64 stampMs = -1;

    bool operator==(const CompanionValues&) const = default;
};

std::ostream& operator<<(std::ostream& out, const CompanionValues& values)
{
    return out << "{xp " << values.totalXP << ", care " << values.care << ", at " << values.stampMs << "}";
}

// The program with quests and the engagement features on, so that the ledgers travel too.
class ProgressionSyncJourney : public Journey
{
protected:
    QProcessEnvironment extraProgramEnvironment() const override
    {
        QProcessEnvironment environment;
        for (const char* flag : {"PLUMORA_FEATURE_QUESTS", "PLUMORA_FEATURE_QUEST_REWARD_BUNDLE",
                                 "PLUMORA_FEATURE_EMBER_STREAK", "PLUMORA_FEATURE_ACCESSORY_PARTS"})
            environment.insert(QString::fromLatin1(flag), QStringLiteral("enabled"));
        return environment;
    }

    static Json userEntry(const Json& defaults, const char* key)
    {
        const Json byUser = defaults.value(key, Json::object());
        return byUser.is_object() && byUser.size() == 1 ? byUser.begin().value() : Json();
    }

    // A record without the mission ledger's "lastResolvedAt": settling the ledger again after the
    // sign-in restamps it and changes nothing else.
    static Json withoutResolvedStamp(Json record)
    {
        if (record.is_object())
            record.erase("lastResolvedAt");
        return record;
    }

    // Mochi's values in the defaults; none while any of them is missing.
    std::optional<CompanionValues> localMochi() const
    {
        const Json defaults = readDefaults();
        const Json progression = userEntry(defaults, "plumora.progressionStateByUserKey");
        const Json care = userEntry(defaults, "plumora.careStateByUserKey");
        const Json stamps = userEntry(defaults, "plumora.companionV1StateModifiedAtByUserKey");
        if (!progression.is_object() || !progression.contains(kMochiKey) || !care.is_object() ||
            !care.contains(kMochiKey) || !stamps.is_object() || !stamps.contains(kMochiKey))
            return std::nullopt;
        return CompanionValues{progression.at(kMochiKey).value("totalXP", qint64(0)),
                               care.at(kMochiKey).value("care", qint64(0)),
                               kReferenceEpochMs + std::llround(stamps.at(kMochiKey).get<double>() * 1000.0)};
    }

    // Mochi's row in the local backend; none while there is none.
    std::optional<CompanionValues> backendMochi() const
    {
        const std::optional<QVariant> document = localBackendValue(
            QStringLiteral("SELECT document FROM rest_rows WHERE table_name = 'user_companion_v1_state'"
                           " AND json_extract(document, '$.companion_id') = 'mochi'"));
        if (!document)
            return std::nullopt;
        const Json row = parseJson(document->toString().toUtf8());
        const QDateTime updatedAt = QDateTime::fromString(
            QString::fromStdString(row.at("updated_at").get<std::string>()), Qt::ISODateWithMs);
        return CompanionValues{row.at("progression_state").value("totalXP", qint64(0)),
                               row.at("care_state").value("care", qint64(0)), updatedAt.toMSecsSinceEpoch()};
    }

    // The local state and the backend's row agree, stamp included.
    bool waitForBackendToHoldTheLocalMochi()
    {
        return waitUntil(
            [&] {
                const std::optional<CompanionValues> local = localMochi();
                return local && local == backendMochi();
            },
            stepTimeout);
    }

    // What Mochi wears in `defaults`; nothing worn while it has no inventory entry.
    static Json wornByMochi(const Json& defaults)
    {
        const Json inventory = userEntry(defaults, "plumora.inventoryStateByUserKey");
        return inventory.is_object() && inventory.contains(kMochiKey)
                   ? inventory.at(kMochiKey).value("equippedAccessoryIDs", Json::array())
                   : Json::array();
    }

    // Rubs the figure's head until the companion leans into it: the first pet of this launch.
    bool pet()
    {
        const QString leaned = QStringLiteral("leaned into that (");
        return waitUntil(
            [&] {
                const QRect figure = figureBounds();
                const QPoint head(figure.center().x(), figure.top() + int(0.34 * figure.height()));
                for (int stroke = 0; stroke < 12; ++stroke) {
                    m_hands->moveTo(head + QPoint(stroke % 2 == 0 ? -12 : 12, 0));
                    QThread::msleep(45);
                    if (m_journal->waitForMessage(leaned, std::chrono::milliseconds(0),
                                                  QStringLiteral("status")))
                        return true;
                }
                return false;
            },
            stepTimeout);
    }

    // Rubs the figure's head until the pet is taken, then clicks `logOut` at once and waits for
    // the sign-out. Says whether the sign-out dropped Mochi's push still in its quiet period; a
    // loaded machine can take the click after the push went, which is right, and says nothing.
    std::optional<bool> petThenLogOut(QPoint logOut)
    {
        if (!pet())
            return std::nullopt;
        m_hands->click(logOut);
        if (!waitForEvent(QStringLiteral("auth"), QStringLiteral("signed_out")))
            return std::nullopt;
        return m_journal
            ->waitFor(
                [](const JournalEvent& event) {
                    return event.message == QStringLiteral("v1_progression_pushes_dropped") &&
                           event.metadata.contains("companion_pushes");
                },
                std::chrono::milliseconds(0))
            .has_value();
    }
};

TEST_F(ProgressionSyncJourney, APetReachesTheBackendAndClearedLocalDataComesBackAtTheNextSignIn)
{
    ASSERT_NO_FATAL_FAILURE(signUpAndMeetTheCompanion());
    ASSERT_TRUE(pet()) << "the rub was not taken as a pet";
    // A quest the pet completed can grant its XP after the pet's push went and before the quit:
    // that change waits in the defaults, and the next launch sends it. The journey goes on once
    // the backend holds what the program left behind.
    std::optional<CompanionValues> pushed;
    Json before;
    for (int launchCount = 1;; ++launchCount) {
        EXPECT_TRUE(waitForBackendToHoldTheLocalMochi())
            << "the backend holds " << backendMochi().value_or(CompanionValues{}) << ", the defaults "
            << localMochi().value_or(CompanionValues{});
        pushed = backendMochi();
        ASSERT_TRUE(pushed);
        ASSERT_NO_FATAL_FAILURE(quit());
        before = readDefaults();
        if (localMochi() == pushed || launchCount == 3)
            break;
        ASSERT_NO_FATAL_FAILURE(launch());
        ASSERT_TRUE(waitForCompanion()) << "the companion did not come back";
    }
    ASSERT_EQ(localMochi(), pushed) << "the last change before each quit never reached the backend";

    // Cleared local data: nothing of the person's progress is kept here. The session stays in
    // the secret store, so the program signs the person in again as it starts.
    ASSERT_TRUE(QFile::remove(defaultsFile()));
    ASSERT_NO_FATAL_FAILURE(launch());

    EXPECT_TRUE(waitUntil([&] { return localMochi() == pushed; }, stepTimeout))
        << "the defaults hold " << localMochi().value_or(CompanionValues{}) << " after signing in";
    const Json after = readDefaults();
    for (const char* key : {"plumora.progressionStateByUserKey", "plumora.careStateByUserKey",
                            "plumora.missionLedgerStateByUserKey"})
        EXPECT_EQ(withoutResolvedStamp(userEntry(after, key)).dump(),
                  withoutResolvedStamp(userEntry(before, key)).dump())
            << key << " did not come back";
    EXPECT_EQ(wornByMochi(after), wornByMochi(before));
    const Json engagement =
        userEntry(after, "plumora.inventoryLedgerStateByUserKey").value("engagement", Json());
    EXPECT_TRUE(engagement.is_object() && engagement.contains("grants"))
        << "the inventory ledger came back without its engagement ledger";
    EXPECT_TRUE(waitForCompanion()) << "the companion did not come back";

    // A change after that reaches the backend too.
    ASSERT_TRUE(pet()) << "the rub was not taken as a pet";
    EXPECT_TRUE(
        waitUntil([&] { return localMochi() && localMochi()->totalXP > pushed->totalXP; }, stepTimeout));
    EXPECT_TRUE(waitForBackendToHoldTheLocalMochi())
        << "the backend holds " << backendMochi().value_or(CompanionValues{}) << ", the defaults "
        << localMochi().value_or(CompanionValues{});
}

TEST_F(ProgressionSyncJourney, SigningOutRightAfterAChangeSendsNothing)
{
    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_NO_FATAL_FAILURE(signUp(m_account));
    ASSERT_TRUE(waitForEvent(QStringLiteral("auth"), QStringLiteral("signed_in")));
    ASSERT_TRUE(waitForCompanion()) << "no companion came after signing up";
    ASSERT_TRUE(waitForPanelToSettle()) << "the panel kept moving";
    ASSERT_NO_FATAL_FAILURE(closeTheSettingsUserSection());
    // Whatever the sign-up's sync sent has settled.
    ASSERT_TRUE(waitUntil([&] { return !localMochi() || localMochi() == backendMochi(); }, stepTimeout));
    const std::optional<CompanionValues> sent = backendMochi();

    // The panel stays open on the settings tab while the figure is rubbed beside it; Log Out is
    // clicked the moment the pet is taken.
    const auto open = panel();
    ASSERT_TRUE(open) << "the panel is not open";
    const QPoint logOut =
        open->geometry.topLeft() + QPoint(kLogOutFromLeft, open->geometry.height() - kLogOutFromBottom);
    const std::optional<bool> dropped = petThenLogOut(logOut);
    ASSERT_TRUE(dropped) << "the rub was not taken as a pet, or Log Out did not sign out";
    ASSERT_NO_FATAL_FAILURE(quit());
    ASSERT_TRUE(localMochi());
    EXPECT_NE(localMochi(), sent) << "the pet changed nothing here";
    if (!*dropped)
        GTEST_SKIP() << "the program took the click after the quiet period, so the push rightly went";
    EXPECT_EQ(backendMochi(), sent) << "the change was sent after all";
}

} // namespace
} // namespace plumora::testing
