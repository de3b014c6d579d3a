#pragma once

// The real model over the Sim platform and a virtual clock, with the default pack the build
// generates loaded, the speech service's interface answering from a fixture, and a scripted
// autonomy joined over the model's own.

#include "PlumoraApp/Access/AccessModel.h"
#include "PlumoraApp/AppModel/AppModel.h"
#include "PlumoraApp/AppModel/AppModelTestEnvironment.h"
#include "PlumoraApp/AppModel/AppStateParts.h"
#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Companion/CompanionParts.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyParts.h"
#include "PlumoraApp/Desktop/Responses/DesktopResponsesParts.h"
#include "PlumoraApp/Desktop/Subsystem/DesktopSubsystemParts.h"
#include "PlumoraApp/Lifecycle/ApplicationLifecycle.h"
#include "PlumoraApp/Rendering/SceneValues.h"
#include "PlumoraApp/Speech/CompanionSpeechController.h"
#include "PlumoraApp/Speech/FakeCompanionSpeechSynthesis.h"
#include "PlumoraApp/Speech/SpeechParts.h"
#include "PlumoraApp/Speech/SpeechTestSupport.h"
#include "PlumoraAppSupport/Task.h"
#include "PlumoraCore/Models/CompanionRuntimeState.h"
#include "PlumoraCore/Models/PlumoraUserProfile.h"
#include "PlumoraCore/Stage/WindowSnapHoverDetector.h"
#include "PlumoraPlatformKit/Speech/SimSpeechAudioPlayer.h"
#include "TestSupport/EventLoopWait.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace plumora::testing {

class ScriptedSpeechAutonomy final : public CompanionSpeechAutonomy
{
public:
    NotchPresenceState notchPresenceState() const override { return presence; }
    int inPlaceActivityMenuToleranceDepth() const override { return menuDepth; }
    bool ambientDesktopThoughtSpeechAllowedForCurrentPlayback() const override { return thoughtsAllowed; }
    std::optional<std::uint64_t> creatorActivitySequenceID() const override { return creatorActivity; }
    void setLastAmbientSpeechAt(const QDateTime& at) override { lastAmbientSpeechAt = at; }

    NotchPresenceState presence = NotchPresenceState::speaking;
    int menuDepth = 0;
    bool thoughtsAllowed = true;
    std::optional<std::uint64_t> creatorActivity;
    std::optional<QDateTime> lastAmbientSpeechAt;
};

class CompanionSpeechOnTheModel : public AppModelTestEnvironment
{
protected:
    using Result = CompanionSpeechPlaybackAttemptResult;

    void SetUp() override
    {
        platform = makeSimPlatformServices(clock, &sim);
        AppModelEnvironment env = environment();
        env.speechSynthesis = &synthesis;
        model = std::make_unique<AppModel>(env);
        speech = model->speechParts().speechController.get();
        // The scripted autonomy answers the speech part over the model's own while the test runs.
        autonomyJoined.emplace(*model->speechParts().speechAutonomy, autonomy);
        PlumoraUserProfile profile;
        profile.isAuthenticated = true;
        profile.id = QStringLiteral("user-1");
        model->stateParts().access->setUserProfile(profile);
        model->stateParts().access->setAppAccessState(AccessModel::resolveAppAccessState(profile, false));
        model->lifecycle().bootstrap();
        ASSERT_TRUE(
            waitUntil([&] { return model->companionParts().companionScene->companionScene() != nullptr; },
                      std::chrono::seconds(20)));
        // The speech tests drive the poses themselves; the companion's own roaming stays out.
        model->desktopAutonomyParts().autonomy.get()->stopDesktopRoaming();
        ASSERT_TRUE(speech->selectedPackVoiceProfile()) << "the default pack speaks";
        ASSERT_TRUE(speech->selectedPackMouthManifest()) << "the default pack has a mouth";
    }

    void TearDown() override { quitTheModel(); }

    // The model goes as it does at a quit. The scripted autonomy's join goes first: it hands the
    // relay inside the model back, so it must not outlive it.
    void quitTheModel()
    {
        autonomyJoined.reset();
        model.reset();
    }

    QString packID() const { return model->companionParts().companionScene->selectedPack()->id(); }
    std::uint64_t generation() const
    {
        return model->companionParts().desktopChat->conversationStateGeneration();
    }

    // Starts a reply on a task of its own; the answer lands in the returned slot.
    std::shared_ptr<std::optional<Result>> speakReply(const QString& text,
                                                      std::function<void()> finished = nullptr,
                                                      std::optional<QString> requestPackID = std::nullopt)
    {
        auto result = std::make_shared<std::optional<Result>>();
        const std::uint64_t requestGeneration = generation();
        const QString requestPack = requestPackID.value_or(packID());
        startTask(
            clock, nullptr, QStringLiteral("test reply"),
            [this, result, text, requestGeneration, requestPack, finished](TaskContext) -> QCoro::Task<> {
                *result = co_await speech->speakCompanionResponseIfAvailable(
                    text, requestGeneration, requestPack, std::nullopt, std::nullopt,
                    CompanionSpeechSurface::desktopConversation, finished);
            });
        return result;
    }

    void speakInNotch(const QString& text, bool marksCooldown = false)
    {
        const std::uint64_t requestGeneration = model->companionParts().desktopChat->notchSpeechGeneration();
        const QString requestPack = packID();
        startTask(clock, nullptr, QStringLiteral("test notch phrase"),
                  [this, text, requestGeneration, requestPack, marksCooldown](TaskContext) -> QCoro::Task<> {
                      co_await speech->speakNotchPhraseIfAvailable(text, requestGeneration, requestPack,
                                                                   marksCooldown);
                  });
    }

    void speakThought(const QString& text)
    {
        const std::uint64_t requestGeneration =
            (*model->desktopSubsystemParts().responses->desktopResponses).desktopThoughtSpeechGeneration();
        const QString requestPack = packID();
        startTask(clock, nullptr, QStringLiteral("test thought"),
                  [this, text, requestGeneration, requestPack](TaskContext) -> QCoro::Task<> {
                      co_await speech->speakDesktopThoughtIfAvailable(text, requestGeneration, requestPack,
                                                                      false);
                  });
    }

    void moveToNotch()
    {
        model->companionParts().companionScene->updateState(
            [](CompanionRuntimeState& state) { state.activePlacement = CompanionPlacement::notch; });
    }

    // The figure's track, none when it has no such track.
    std::optional<NativeSpineTrackPlayback> track(int index) const
    {
        const auto& playback = model->companionParts().companionScene->companionPlayback();
        if (!playback)
            return std::nullopt;
        for (const auto& entry : playback->tracks)
            if (entry.trackIndex == index)
                return entry;
        return std::nullopt;
    }
    std::optional<QString> mouthClip() const
    {
        const auto mouth = track(6);
        return mouth ? mouth->animationName : std::nullopt;
    }
    std::optional<QString> baseClip() const
    {
        const auto base = track(0);
        return base ? base->animationName : std::nullopt;
    }

    // Steps the clock through the timeline's cues and checks the mouth shown just after each
    // start; `now` is the time since the line began.
    void expectMouthFollows(const CompanionMouthTimeline& timeline, double& now)
    {
        for (const CompanionMouthCue& cue : timeline.cues) {
            const double at = cue.startTimeSeconds + 0.02;
            if (at >= cue.endTimeSeconds)
                continue;
            clock.advance(seconds(at - now));
            now = at;
            SCOPED_TRACE(cue.startTimeSeconds);
            EXPECT_EQ(speech->activeSpeechMouthAnimationName(), cue.animationName.value_or(QString()));
        }
    }

    void advanceSeconds(double value)
    {
        clock.advance(seconds(value));
        deliverQueuedCalls();
    }

    SimPlatform sim;
    std::unique_ptr<AppModel> model;
    CompanionSpeechController* speech = nullptr;
    FakeCompanionSpeechSynthesis synthesis;
    ScriptedSpeechAutonomy autonomy;
    std::optional<CompanionSpeechAutonomyRelay::Joined> autonomyJoined;
};

} // namespace plumora::testing
