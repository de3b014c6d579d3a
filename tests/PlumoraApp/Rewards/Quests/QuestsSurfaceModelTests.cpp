// The quests part over the parts of the real model (Sim platform, virtual clock, in-memory
// defaults), with its calendar pinned to Berlin and its locale to the United States' English:
// what makes the presentation change, and what does not.

#include "PlumoraApp/Access/AccessModel.h"
#include "PlumoraApp/AppModel/AppModel.h"
#include "PlumoraApp/AppModel/AppModelTestEnvironment.h"
#include "PlumoraApp/AppModel/AppStateParts.h"
#include "PlumoraApp/Chat/ChatParts.h"
#include "PlumoraApp/Companion/CompanionParts.h"
#include "PlumoraApp/Rewards/Quests/QuestsSurfaceModel.h"
#include "PlumoraApp/Settings/AppSettingsModel.h"
#include "PlumoraApp/Settings/SettingsParts.h"
#include "PlumoraApp/UserState/UserStateModel.h"
#include "PlumoraCore/Models/PlumoraCompanionCareState.h"
#include "PlumoraCore/Models/PlumoraCompanionProgressionState.h"
#include "PlumoraCore/Models/PlumoraMissionLedgerState.h"
#include "PlumoraCore/Models/PlumoraUserProfile.h"
#include "TestSupport/FixedUserCalendar.h"
#include "TestSupport/QtPrinters.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

namespace plumora::testing {
namespace {

class QuestsSurfaceModelTest : public AppModelTestEnvironment
{
protected:
    QuestsSurfaceModelTest()
    {
        // 21:00 in Berlin.
        clock.setWallTime(QDateTime(QDate(2026, 3, 10), QTime(20, 0), Qt::UTC));
        model = std::make_unique<AppModel>(environment());
    }

    std::unique_ptr<QuestsSurfaceModel> makeSurface()
    {
        return std::make_unique<QuestsSurfaceModel>(
            QuestsSurfaceModel::Sources{.clock = clock,
                                        .userState = *model->stateParts().userState,
                                        .settings = *model->settingsParts().settings,
                                        .desktopChat = *model->companionParts().desktopChat,
                                        .companionIdentity = *model->chatParts().companionIdentity,
                                        .calendar = calendar});
    }

    void setQuests(PlumoraFeatureAvailability quests)
    {
        PlumoraFeatureFlags flags = model->settingsParts().settings->featureFlags();
        flags.quests = quests;
        model->settingsParts().settings->setFeatureFlags(flags);
    }
    void signIn(const QString& id)
    {
        PlumoraUserProfile profile;
        profile.isAuthenticated = true;
        profile.id = id;
        model->stateParts().access->setUserProfile(profile);
    }
    QString companionID() const { return model->stateParts().userState->activeProgressionCompanionID(); }
    // Stores today's ledger with every quest done and claimed, which clears the journey day.
    void clearToday()
    {
        model->stateParts().userState->updateMissionLedgerState(
            clock.now(), zone, [](PlumoraMissionLedgerState& ledger) {
                for (PlumoraMissionLedgerEntry& mission : ledger.dailyMissionSet->missions)
                    mission.completed = mission.claimed = true;
            });
    }

    QTimeZone zone{QByteArrayLiteral("Europe/Berlin")};
    FixedUserCalendar calendar{zone, QLocale(QLocale::English, QLocale::UnitedStates)};
    std::unique_ptr<AppModel> model;
};

TEST_F(QuestsSurfaceModelTest, OnlyASignedInUserWithQuestsEnabledGetsTheLiveDay)
{
    const struct
    {
        const char* name;
        bool signedIn;
        PlumoraFeatureAvailability quests;
        const char* eyebrow;
    } cases[] = {
        {"a guest", false, PlumoraFeatureAvailability::enabled, "3 PER DAY"},
        {"quests visible but disabled", true, PlumoraFeatureAvailability::visibleDisabled, "3 PER DAY"},
        {"quests off", true, PlumoraFeatureAvailability::off, "3 PER DAY"},
        {"signed in with quests enabled", true, PlumoraFeatureAvailability::enabled, "TUTORIAL DAY 1"},
    };
    for (const auto& row : cases) {
        model = std::make_unique<AppModel>(environment());
        setQuests(row.quests);
        if (row.signedIn)
            signIn(QStringLiteral("user-a"));
        const PlumoraQuestSurfacePresentation presentation = makeSurface()->presentation();
        EXPECT_EQ(presentation.daily.eyebrow, QString::fromLatin1(row.eyebrow)) << row.name;
        EXPECT_EQ(presentation.monthly.has_value(),
                  row.quests == PlumoraFeatureAvailability::enabled && row.signedIn)
            << row.name;
        // The heading describes the companion whatever the quests show.
        EXPECT_TRUE(presentation.title.endsWith(QStringLiteral("'s Progress"))) << row.name;
        EXPECT_TRUE(presentation.subtitle.startsWith(QStringLiteral("Level 1"))) << row.name;
    }
}

TEST_F(QuestsSurfaceModelTest, SigningInAndEnablingQuestsEachShowAtOnce)
{
    setQuests(PlumoraFeatureAvailability::visibleDisabled);
    const auto surface = makeSurface();
    QSignalSpy changed(surface.get(), &QuestsSurfaceModel::presentationChanged);

    signIn(QStringLiteral("user-a"));
    EXPECT_EQ(changed.count(), 0) << "still locked";
    setQuests(PlumoraFeatureAvailability::enabled);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(surface->presentation().daily.eyebrow, QStringLiteral("TUTORIAL DAY 1"));
    EXPECT_TRUE(surface->presentation().daily.summary.endsWith(QStringLiteral("reset at 12:00 AM.")));

    model->stateParts().access->setUserProfile(PlumoraUserProfile{});
    EXPECT_EQ(surface->presentation().daily.eyebrow, QStringLiteral("3 PER DAY")) << "signed out";
}

TEST_F(QuestsSurfaceModelTest, LedgerAndCareChangesShowAndUnshownChangesStayQuiet)
{
    setQuests(PlumoraFeatureAvailability::enabled);
    signIn(QStringLiteral("user-a"));
    const auto surface = makeSurface();
    QSignalSpy changed(surface.get(), &QuestsSurfaceModel::presentationChanged);
    UserStateModel& user = *model->stateParts().userState;

    user.updateMissionLedgerState(clock.now(), zone, [](PlumoraMissionLedgerState& ledger) {
        ledger.dailyMissionSet->title = QStringLiteral("A day of its own");
    });
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(surface->presentation().daily.title, QStringLiteral("A day of its own"));

    user.updateCompanionCareState(companionID(), [](PlumoraCompanionCareState& care) { care.care = 15; });
    EXPECT_EQ(changed.count(), 2);
    EXPECT_TRUE(surface->presentation().subtitle.endsWith(QStringLiteral("Care 15 / 100 Sleeping")));

    // The total XP is not shown; neither is the time of day within the same day.
    user.updateCompanionProgressionState(companionID(),
                                         [](PlumoraCompanionProgressionState& state) { state.totalXP += 3; });
    clock.advance(std::chrono::hours(1));
    EXPECT_EQ(changed.count(), 2);

    user.updateCompanionProgressionState(companionID(), [](PlumoraCompanionProgressionState& state) {
        state.level = 2;
        state.levelXP = 4;
    });
    EXPECT_EQ(changed.count(), 3);
    EXPECT_TRUE(surface->presentation().subtitle.startsWith(QString::fromUtf8("Level 2 \u00B7 4 / ")));
}

TEST_F(QuestsSurfaceModelTest, LocalMidnightBringsTheNextDay)
{
    setQuests(PlumoraFeatureAvailability::enabled);
    signIn(QStringLiteral("user-a"));
    clearToday();
    // 23:59:30 in Berlin.
    clock.setWallTime(QDateTime(QDate(2026, 3, 10), QTime(23, 59, 30), zone));
    const auto surface = makeSurface();
    ASSERT_EQ(surface->presentation().daily.eyebrow, QStringLiteral("TUTORIAL DAY 1"));
    QSignalSpy changed(surface.get(), &QuestsSurfaceModel::presentationChanged);

    clock.advance(std::chrono::seconds(29));
    EXPECT_EQ(changed.count(), 0);
    clock.advance(std::chrono::seconds(1));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(surface->presentation().daily.eyebrow, QStringLiteral("TUTORIAL DAY 2"));

    // And the night after.
    clearToday();
    ASSERT_EQ(surface->presentation().daily.eyebrow, QStringLiteral("TUTORIAL DAY 2"));
    clock.advance(std::chrono::hours(24));
    EXPECT_EQ(surface->presentation().daily.eyebrow, QStringLiteral("TUTORIAL DAY 3"));
}

} // namespace
} // namespace plumora::testing
