#include "PlumoraApp/Access/AccessModel.h"
#include "PlumoraApp/Account/AccountModel.h"
#include "PlumoraApp/Account/AccountParts.h"
#include "PlumoraApp/Account/ProfileAuthController.h"
#include "PlumoraApp/Companion/Lifecycle/CompanionActivation.h"
#include "PlumoraApp/Companion/Lifecycle/CompanionLifecycleParts.h"
#include "PlumoraApp/Desktop/Interaction/DesktopInteractionController.h"
#include "PlumoraApp/Desktop/Interaction/DesktopInteractionParts.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageParts.h"
#include "PlumoraApp/Desktop/Subsystem/DesktopSubsystemParts.h"
#include "PlumoraApp/Menu/MenuParts.h"
#include "PlumoraApp/Menu/MenuRoutingModel.h"
#include "PlumoraApp/Onboarding/OnboardingParts.h"
#include "PlumoraApp/Onboarding/Values/CompanionExtendedOnboardingCopy.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraApp/Settings/SettingsParts.h"
#include "PlumoraApp/Speech/CompanionSpeechFixture.h"
#include "PlumoraAppSupport/UserDefaults.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

using Cue = OnboardingNarratorArrival::Cue;

const QStringList kFiveLines{QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three"),
                             QStringLiteral("four"), QStringLiteral("five")};

TEST(NarratorCues, EachCompanionHasItsTimetableAndItsDropMoment)
{
    const std::vector<Cue> zuva = OnboardingNarratorArrival::narratorCues(QStringLiteral("zuva"), kFiveLines);
    ASSERT_EQ(zuva.size(), 5u);
    EXPECT_EQ(zuva[1], (Cue{10.5, QStringLiteral("two")}));
    EXPECT_EQ(zuva[4], (Cue{27.5, QStringLiteral("five")}));
    EXPECT_DOUBLE_EQ(OnboardingNarratorArrival::dropMoment(zuva, std::nullopt), 14.9);

    const std::vector<Cue> other =
        OnboardingNarratorArrival::narratorCues(QStringLiteral("dizo"), kFiveLines);
    EXPECT_DOUBLE_EQ(other[1].offset, 11.79);
    EXPECT_DOUBLE_EQ(other[4].offset, 30.23);
    EXPECT_NEAR(OnboardingNarratorArrival::dropMoment(other, std::nullopt), 16.5695, 1e-9);
    EXPECT_DOUBLE_EQ(OnboardingNarratorArrival::narratorCues(QStringLiteral("Zuva"), kFiveLines)[1].offset,
                     11.79)
        << "the ID is compared exactly";
}

TEST(NarratorCues, MissingAndEmptyLinesLeaveTheirSlotsOut)
{
    QStringList lines = kFiveLines;
    lines[1] = QString();
    const std::vector<Cue> cues = OnboardingNarratorArrival::narratorCues(QStringLiteral("zuva"), lines);
    ASSERT_EQ(cues.size(), 4u);
    EXPECT_EQ(cues[1], (Cue{18.5, QStringLiteral("three")})) << "the next line keeps its own offset";
    EXPECT_NEAR(OnboardingNarratorArrival::dropMoment(cues, std::nullopt), 21.8, 1e-9);

    lines = kFiveLines + QStringList{QStringLiteral("six"), QStringLiteral("seven")};
    EXPECT_EQ(OnboardingNarratorArrival::narratorCues(QStringLiteral("zuva"), lines).size(), 5u);
    EXPECT_EQ(OnboardingNarratorArrival::narratorCues(QStringLiteral("zuva"), {QStringLiteral("  ")}).size(),
              1u)
        << "a line of spaces stays";

    const std::vector<Cue> two =
        OnboardingNarratorArrival::narratorCues(QStringLiteral("zuva"), kFiveLines.mid(0, 2));
    EXPECT_NEAR(OnboardingNarratorArrival::dropMoment(two, std::nullopt), 13.8, 1e-9);
    EXPECT_DOUBLE_EQ(OnboardingNarratorArrival::dropMoment({}, 30.0), 15.0);
    EXPECT_DOUBLE_EQ(OnboardingNarratorArrival::dropMoment({}, std::nullopt), 0.1);
}

TEST(PreAuthGreeting, TheLineIsByteForByte)
{
    const QByteArray line(OnboardingPreAuthIntro::greetingLine);
    EXPECT_EQ(line.size(), 140);
    EXPECT_TRUE(QString::fromUtf8(line).contains(QChar(0x2026)));
}

// The intro on the production composition: a guest with the picker open on the build's packs.
class PreAuthIntro : public CompanionSpeechOnTheModel
{
public:
    void SetUp() override
    {
        CompanionSpeechOnTheModel::SetUp();
        access().setUserProfile(PlumoraUserProfile{});
        access().setAppAccessState(AccessModel::resolveAppAccessState(PlumoraUserProfile{}, false));
        ASSERT_TRUE(parts().picker->maybePresentPreAuthOnboardingCompanionSelection());
        zuva.emplace(*session().packForOnboarding(QStringLiteral("zuva")));
    }

    OnboardingParts& parts() { return model->onboardingParts(); }
    OnboardingSession& session() { return *parts().session; }
    OnboardingPreAuthIntro& intro() { return *parts().preAuthIntro; }
    AccessModel& access() { return *model->stateParts().access; }
    DesktopStageModel& stage() { return *model->desktopSubsystemParts().stage->desktopStage; }
    QString status() const { return model->settingsParts().status->statusMessage(); }
    ProfileAuthController& profileAuth() { return *model->accountParts().account->profileAuth(); }
    DesktopInteractionController& interaction()
    {
        return *model->desktopInteractionParts().desktopInteraction;
    }

    // Advances the clock in small steps until `done` holds; false after `limit` seconds.
    bool advanceUntil(const std::function<bool()>& done, double limit)
    {
        for (double passed = 0; passed < limit; passed += 0.05) {
            if (done())
                return true;
            advanceSeconds(0.05);
        }
        return done();
    }
    bool asleepOnTheFloor()
    {
        return session().presentation().instruction == QStringLiteral("Tap Zuva to wake them up");
    }

    std::optional<CompanionPack> zuva;
};

// The narration from a pack's recording: a pack folder holding only the recording, the Sim player
// playing it for `seconds`, the story told with what the stage shows on the clock.
class RecordedNarration : public PreAuthIntro
{
protected:
    void SetUp() override
    {
        PreAuthIntro::SetUp();
        ASSERT_TRUE(QDir(pack.path()).mkpath(QStringLiteral("resources")));
        QFile recording(pack.filePath(QStringLiteral("resources/narrator-arrival.mp3")));
        ASSERT_TRUE(recording.open(QIODevice::WriteOnly));
        recording.write("the narrator's recording");
        recording.close();
        copy = extendedOnboardingCopy(QStringLiteral("zuva"), QStringLiteral("Zuva"),
                                      QUrl::fromLocalFile(pack.path()));
        ASSERT_TRUE(copy.narratorAudioURL);
        sim.speechPlayer->setClipLength(seconds(31.0));
        QObject::connect(&session(), &OnboardingSession::narratorSubtitleChanged, [this] {
            if (session().narratorSubtitle())
                subtitles.emplace_back(secondsSinceStart(), *session().narratorSubtitle());
        });
        QObject::connect(&session(), &OnboardingSession::windGustAtChanged, [this] {
            if (session().windGustAt())
                gusts.push_back(secondsSinceStart());
        });
        QObject::connect(&session(), &OnboardingSession::heroCloudFellAtChanged, [this] {
            if (session().heroCloudFellAt())
                falls.push_back(secondsSinceStart());
        });
    }

    double secondsSinceStart() const
    {
        return std::chrono::duration<double>(clock.monotonicNow() - started).count();
    }

    void tell()
    {
        started = clock.monotonicNow();
        const std::uint64_t generation = session().generation;
        startTask(clock, nullptr, QStringLiteral("test narration"),
                  [this, generation](TaskContext context) -> QCoro::Task<> {
                      auto telling = parts().narrator->playExtendedNarratorArrival(
                          context, copy, copy.narratorLines, PlumoraOnboardingPhase::preAuthWakeIntro, 430,
                          false, false, generation);
                      result = co_await telling;
                  });
    }

    QTemporaryDir pack;
    CompanionExtendedOnboardingCopy copy;
    Duration started{};
    std::vector<std::pair<double, QString>> subtitles;
    std::vector<double> gusts;
    std::vector<double> falls;
    std::optional<bool> result;
};

TEST_F(RecordedNarration, TheLinesComeAtTheirOffsetsAndTheDropAtItsMoment)
{
    tell();
    advanceSeconds(0.1);
    ASSERT_TRUE(sim.speechPlayer->lastPlayer()) << "the recording did not play";
    EXPECT_EQ(sim.speechPlayer->lastPlayer()->audioData(), QByteArray("the narrator's recording"));
    ASSERT_TRUE(advanceUntil([&] { return result.has_value(); }, 40));
    EXPECT_TRUE(*result);
    ASSERT_EQ(subtitles.size(), 5u);
    const std::array<double, 5> offsets{0, 10.5, 18.5, 24.5, 27.5};
    for (std::size_t i = 0; i < offsets.size(); ++i) {
        EXPECT_NEAR(subtitles[i].first, offsets[i], 0.06) << i;
        EXPECT_EQ(subtitles[i].second, copy.narratorLines.at(qsizetype(i)));
    }
    ASSERT_EQ(gusts.size(), 1u);
    EXPECT_NEAR(gusts.front(), 14.9, 0.06) << "the drop began away from its moment";
    EXPECT_EQ(falls.size(), 1u);
    EXPECT_GE(secondsSinceStart(), 31.0) << "the story ended before its recording";
    EXPECT_EQ(session().narratorSubtitle(), std::nullopt);
}

TEST_F(RecordedNarration, ASkipBeforeTheDropFadesTheRecordingAndDropsQuickly)
{
    tell();
    advanceSeconds(5);
    const QPointer<SimSpeechClipPlayer> player = sim.speechPlayer->lastPlayer();
    ASSERT_TRUE(player);
    EXPECT_FLOAT_EQ(player->volume(), 1.0f);
    session().narratorSkipRequested = true;
    advanceSeconds(0.3);
    ASSERT_TRUE(player) << "the recording stopped before its quick drop ended";
    EXPECT_FLOAT_EQ(player->volume(), 0.0f) << "the recording did not fade out in 0.2 s";
    ASSERT_TRUE(advanceUntil([&] { return result.has_value(); }, 5));
    EXPECT_TRUE(*result);
    EXPECT_TRUE(gusts.empty()) << "a quick drop has no gust";
    ASSERT_EQ(falls.size(), 1u);
    EXPECT_LT(falls.front(), 5.3);
    EXPECT_FALSE(session().narratorSkipRequested);
    EXPECT_EQ(subtitles.size(), 1u);
}

TEST_F(RecordedNarration, ASkipAfterTheDropBringsNoSecondDrop)
{
    tell();
    ASSERT_TRUE(advanceUntil([&] { return !falls.empty(); }, 22));
    session().narratorSkipRequested = true;
    ASSERT_TRUE(advanceUntil([&] { return result.has_value(); }, 5));
    EXPECT_TRUE(*result);
    EXPECT_EQ(falls.size(), 1u);
    EXPECT_EQ(session().narratorSubtitle(), std::nullopt);
}

TEST_F(PreAuthIntro, ConfirmingZuvaClosesThePickerAndBringsItDownAsleep)
{
    QSignalSpy closes(&intro(), &OnboardingPreAuthIntro::menuPanelCloseRequested);
    parts().lifecycle->confirmCompanion(*zuva);
    EXPECT_FALSE(session().preAuthCompanionSelectionActive());
    EXPECT_EQ(session().preAuthSelectedCompanionID, QStringLiteral("zuva"));
    EXPECT_EQ(session().preAuthIntroStage(), PreAuthOnboardingIntroStage::sleeping);
    EXPECT_GE(closes.count(), 1);
    EXPECT_TRUE(model->menuParts().menu->preAuthIntroPlaying()) << "the desktop shows the guest's companion";

    EXPECT_TRUE(advanceUntil([&] { return session().narratorSubtitle().has_value(); }, 12))
        << "the narrator did not begin";
    EXPECT_TRUE(session().cloudsVisible());
    EXPECT_EQ(session().presentation().title, QStringLiteral("narrator"));
    ASSERT_TRUE(advanceUntil([&] { return asleepOnTheFloor(); }, 90)) << "the companion never lay down";
    EXPECT_EQ(session().narratorSubtitle(), std::nullopt);
    EXPECT_DOUBLE_EQ(stage().desktopCompanionLift(), 0);
    EXPECT_EQ(session().presentation().body, QStringLiteral("he's still dozing. unbothered."));
    EXPECT_EQ(status(), QStringLiteral("Tap Zuva to wake up"));
}

TEST_F(PreAuthIntro, TwoTapsWakeItItGreetsAndTheSignInFormOpens)
{
    parts().lifecycle->confirmCompanion(*zuva);
    ASSERT_TRUE(advanceUntil([&] { return asleepOnTheFloor(); }, 90));

    interaction().handleDesktopPrimaryTap();
    EXPECT_EQ(session().preAuthIntroStage(), PreAuthOnboardingIntroStage::nudged);
    EXPECT_EQ(session().presentation().body, QStringLiteral("zzz..."));
    EXPECT_EQ(session().presentation().instruction,
              QStringLiteral("hmm looks like that didn't work, try tapping again?"));
    EXPECT_EQ(status(), QStringLiteral("Tap Zuva again"));
    advanceSeconds(0.2);
    interaction().handleDesktopPrimaryTap();
    EXPECT_EQ(session().preAuthIntroStage(), PreAuthOnboardingIntroStage::nudged)
        << "taps under 0.36 s apart count once";
    advanceSeconds(0.2);
    interaction().handleDesktopPrimaryTap();
    EXPECT_EQ(session().preAuthIntroStage(), PreAuthOnboardingIntroStage::waking);
    EXPECT_FALSE(stage().desktopActionMenuVisible()) << "the intro's taps open no menu";

    const QString greeting = QString::fromUtf8(OnboardingPreAuthIntro::greetingLine);
    EXPECT_TRUE(advanceUntil([&] { return session().presentation().body == greeting; }, 0.35))
        << "the greeting did not start at the next poll";
    QSignalSpy shows(&intro(), &OnboardingPreAuthIntro::menuPanelShowRequested);
    ASSERT_TRUE(advanceUntil(
        [&] { return session().preAuthIntroStage() == PreAuthOnboardingIntroStage::inactive; }, 30));
    EXPECT_EQ(shows.count(), 1);
    EXPECT_EQ(profileAuth().mode(), PlumoraProfileAuthMode::signIn);
    EXPECT_EQ(status(), QStringLiteral("Sign in to start onboarding"));
    EXPECT_EQ(defaults->string(QString::fromLatin1(OnboardingSession::preAuthCompletedIntroCompanionIDKey)),
              QStringLiteral("zuva"));
    EXPECT_FALSE(speech->pose().holdsPoseAcrossSpeechCompletion());
    EXPECT_FALSE(session().task);
}

// The figure lies on the floor before the story ends; a tap then counts, and the ask that follows
// says the next tap wakes it instead of asking for the tap already given.
TEST_F(PreAuthIntro, ATapOnTheFigureWhileTheStoryEndsCountsAndTheAskSaysTapAgain)
{
    parts().lifecycle->confirmCompanion(*zuva);
    ASSERT_TRUE(advanceUntil(
        [&] { return session().narratorSubtitle().has_value() && !stage().desktopIsAirborne(); }, 60))
        << "the figure never lay on the floor during the story";
    interaction().handleDesktopPrimaryTap();
    EXPECT_EQ(session().preAuthIntroStage(), PreAuthOnboardingIntroStage::nudged);

    ASSERT_TRUE(advanceUntil([&] { return !session().narratorSubtitle().has_value(); }, 60));
    ASSERT_TRUE(advanceUntil(
        [&] {
            return session().presentation().phase == PlumoraOnboardingPhase::preAuthWakeIntro &&
                   session().presentation().title == QStringLiteral("Zuva");
        },
        10));
    EXPECT_EQ(session().presentation().instruction,
              QStringLiteral("hmm looks like that didn't work, try tapping again?"));
    EXPECT_EQ(session().presentation().body, QStringLiteral("zzz..."));
    EXPECT_EQ(status(), QStringLiteral("Tap Zuva again"));

    interaction().handleDesktopPrimaryTap();
    EXPECT_EQ(session().preAuthIntroStage(), PreAuthOnboardingIntroStage::waking) << "a second tap wakes it";
    const QString greeting = QString::fromUtf8(OnboardingPreAuthIntro::greetingLine);
    EXPECT_TRUE(advanceUntil([&] { return session().presentation().body == greeting; }, 1));
}

TEST_F(PreAuthIntro, ASceneThatNeverComesSkipsToTheSignInAfterTwelveSeconds)
{
    model->companionParts().companionScene->setCompanionSceneLoadPending(true);
    parts().lifecycle->confirmCompanion(*zuva);
    QSignalSpy shows(&intro(), &OnboardingPreAuthIntro::menuPanelShowRequested);
    advanceSeconds(11.8);
    EXPECT_EQ(shows.count(), 0);
    EXPECT_TRUE(advanceUntil([&] { return shows.count() == 1; }, 0.5));
    EXPECT_EQ(session().preAuthIntroStage(), PreAuthOnboardingIntroStage::inactive);
    EXPECT_EQ(status(), QStringLiteral("Sign in to start onboarding"));
    EXPECT_EQ(session().persistedPreAuthCompletedIntroCompanionID(), QStringLiteral("zuva"));
}

TEST_F(PreAuthIntro, ARestartDuringTheGreetingStopsTheOldRunWithoutASignIn)
{
    parts().lifecycle->confirmCompanion(*zuva);
    ASSERT_TRUE(advanceUntil([&] { return asleepOnTheFloor(); }, 90));
    interaction().handleDesktopPrimaryTap();
    advanceSeconds(0.5);
    interaction().handleDesktopPrimaryTap();
    const QString greeting = QString::fromUtf8(OnboardingPreAuthIntro::greetingLine);
    ASSERT_TRUE(advanceUntil([&] { return session().presentation().body == greeting; }, 1));

    QSignalSpy shows(&intro(), &OnboardingPreAuthIntro::menuPanelShowRequested);
    parts().lifecycle->cancelCompanionOnboarding(false);
    advanceSeconds(15);
    EXPECT_EQ(shows.count(), 0) << "the old run presented the sign-in";
    EXPECT_FALSE(speech->pose().holdsPoseAcrossSpeechCompletion());
}

TEST_F(PreAuthIntro, ConfirmingWhileThePickerIsClosedOrForACompanionWithoutAnIntroDoesNotStartIt)
{
    const std::uint64_t before = session().generation;
    for (const CompanionPack& pack : model->companionParts().companionScene->companionRoster())
        if (!OnboardingCompanionPicker::isPreAuthIntroCompanion(pack.id())) {
            intro().startPreAuthOnboardingIntroFromSelection(pack);
            EXPECT_EQ(status(), pack.displayName() + QStringLiteral(" is unavailable in this build"));
            break;
        }
    EXPECT_TRUE(session().preAuthCompanionSelectionActive()) << "the picker stays open";
    session().setPreAuthCompanionSelectionActive(false);
    intro().startPreAuthOnboardingIntroFromSelection(*zuva);
    EXPECT_EQ(session().generation, before);
    EXPECT_EQ(session().preAuthIntroStage(), PreAuthOnboardingIntroStage::inactive);
}

TEST_F(PreAuthIntro, TheTapTableOutsideTheTwoTaps)
{
    EXPECT_FALSE(intro().handlePreAuthIntroPrimaryTapIfNeeded()) << "no intro: the tap goes its way";
    for (PreAuthOnboardingIntroStage stage :
         {PreAuthOnboardingIntroStage::waking, PreAuthOnboardingIntroStage::doruBreakIn}) {
        session().setPreAuthIntroStage(stage);
        EXPECT_TRUE(intro().handlePreAuthIntroPrimaryTapIfNeeded());
        EXPECT_EQ(session().preAuthIntroStage(), stage);
    }
}

TEST_F(PreAuthIntro, WithoutAScenePosesFollowTheFixedLengths)
{
    AppModel unloaded(environment());
    const OnboardingWakeGreeting::PoseTimes times = unloaded.onboardingParts().greeting->poseTimes();
    EXPECT_DOUBLE_EQ(times.happy, 1.42);
    EXPECT_DOUBLE_EQ(times.scared, 2.62);
    EXPECT_DOUBLE_EQ(times.handOnChin, 4.19);
}

} // namespace
} // namespace plumora::testing
