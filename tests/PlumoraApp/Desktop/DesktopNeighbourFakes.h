#pragma once

// Recording stand-ins for the parts the desktop parts reach through their neighbour interfaces.
// Each writes what it was asked into one shared journal, so a test can check calls and their
// order across parts; answers are plain members a test sets.

#include "PlumoraApp/Companion/CompanionConversationComposite.h"
#include "PlumoraApp/Companion/CompanionLandingChoices.h"
#include "PlumoraApp/Desktop/Responses/CompanionRestTransitions.h"
#include "PlumoraApp/Desktop/Responses/DesktopFlightRunner.h"
#include "PlumoraApp/Desktop/Responses/DesktopThrowClips.h"
#include "PlumoraApp/Desktop/Responses/WordOfDayLanguageSourceRelay.h"
#include "PlumoraApp/Desktop/Stage/DesktopAutonomy.h"
#include "PlumoraApp/Desktop/Stage/DesktopContextMemoryRelay.h"
#include "PlumoraApp/Desktop/Stage/DesktopFlight.h"
#include "PlumoraApp/Desktop/Stage/DesktopPresentationConditions.h"
#include "PlumoraApp/Desktop/Stage/DesktopSettling.h"
#include "PlumoraApp/Lifecycle/BootstrapPorts.h"
#include "PlumoraApp/Settings/SettingsPorts.h"
#include "PlumoraApp/ShellHosts/OverlayHost.h"
#include "PlumoraApp/Speech/CompanionSpeechControl.h"
#include "PlumoraApp/Speech/ContinuousListeningSwitch.h"
#include "PlumoraApp/Speech/DesktopThoughtSpeaker.h"

#include <QStringList>

#include <functional>
#include <optional>

namespace plumora::testing {

using Journal = QStringList;

class FakeLocomotion final : public DesktopSettling
{
public:
    explicit FakeLocomotion(Journal& journal) : m_journal(journal) {}
    void holdDesktopPosition() override { m_journal << "holdDesktopPosition"; }
    void restoreDesktopIdlePose(bool clearPresence, bool preferFullBody) override
    {
        m_journal << QStringLiteral("restoreDesktopIdlePose(%1,%2)").arg(clearPresence).arg(preferFullBody);
    }
    void settleLiftAfterFlight() override { m_journal << "settleLiftAfterFlight"; }
    void clearDesktopCrossDisplayTransit() override { m_journal << "clearDesktopCrossDisplayTransit"; }

private:
    Journal& m_journal;
};

// The performances the desktop parts start on parts above them: hands-free listening, the rest's
// transitions, thought speech, a throw's clips and its flight.
class FakePerformances final : public ContinuousListeningSwitch,
                               public CompanionRestTransitions,
                               public DesktopThoughtSpeaker,
                               public DesktopThrowClips,
                               public DesktopFlightRunner
{
public:
    explicit FakePerformances(Journal& journal) : m_journal(journal) {}
    void disableContinuousSpeechListening() override { m_journal << "disableContinuousSpeechListening"; }
    void wakeFromQueuedReminder() override { m_journal << "wakeFromQueuedReminder"; }
    void cancelDesktopSleepTransition() override { m_journal << "cancelDesktopSleepTransition"; }
    CompanionAnimationPlayback scheduledRestPlayback() override { return restPlayback; }
    std::optional<QString> pickupThrowLaunchAnimationName() const override { return launchName; }
    std::optional<QString> pickupThrowGlideAnimationName() const override { return glideName; }
    QCoro::Task<> speakDesktopThoughtIfAvailable(QString line, std::uint64_t requestGeneration,
                                                 std::optional<QString> requestPackID, bool marks) override
    {
        spokenThoughts.push_back({line, requestGeneration, requestPackID, marks});
        co_return;
    }
    QCoro::Task<DesktopFlightOutcome> flyDesktopFlight(TaskContext context, DesktopFlight flight) override
    {
        flights.push_back(flight);
        // Airborne until the test lands it (or the flight is cut short).
        const bool cancelled = co_await context.sleepTolerant(seconds(flightSeconds));
        co_return DesktopFlightOutcome{!cancelled, hardLanding};
    }

    struct Thought
    {
        QString line;
        std::uint64_t generation;
        std::optional<QString> packID;
        bool marks;
    };
    CompanionAnimationPlayback restPlayback{
        QStringLiteral("sleep_loop"), true, {}, {}, QStringLiteral("sleep")};
    std::optional<QString> launchName;
    std::optional<QString> glideName;
    std::vector<Thought> spokenThoughts;
    std::vector<DesktopFlight> flights;
    double flightSeconds = 1.0;
    bool hardLanding = false;

private:
    Journal& m_journal;
};

class FakeAnimationChoice final : public CompanionLandingChoices, public CompanionConversationComposite
{
public:
    explicit FakeAnimationChoice(Journal& journal) : m_journal(journal) {}
    CompanionAnimationPlayback landingReactionPlayback(DesktopLandingResponseContext context) const override
    {
        auto playback = landingPlayback;
        playback.emote = QStringLiteral("landing-") + rawValue(context);
        return playback;
    }
    QString hardLandingReactionEmote() const override { return QStringLiteral("sad"); }
    std::optional<QString> fullBodyUpsetAnimationName(bool) const override { return upsetName; }
    std::optional<QString> pickupImpactAnimationName() const override { return impactName; }
    std::optional<QString> fullBodyIdleAnimationName() const override { return idleName; }
    std::optional<QString> runtimeAnimationName(const QString& role) const override
    {
        return role == QLatin1String("jump") ? jumpName : std::nullopt;
    }
    bool desktopConversationEngaged() const override { return conversationEngaged; }
    void refreshConversationCompositeForBaseChangeIfActive() override
    {
        m_journal << "refreshConversationCompositeForBaseChangeIfActive";
    }

    CompanionAnimationPlayback landingPlayback{QStringLiteral("happy_hop"), false, {}, {}, {}};
    std::optional<QString> upsetName;
    std::optional<QString> impactName;
    std::optional<QString> idleName;
    std::optional<QString> jumpName;
    bool conversationEngaged = false;

private:
    Journal& m_journal;
};

class FakeAutonomy final : public DesktopAutonomy
{
public:
    explicit FakeAutonomy(Journal& journal) : m_journal(journal) {}
    // What the parts tell autonomy, through the harness's DesktopAutonomyRequests.
    void setUserHotspotProgress(double progress) { userHotspotProgress = progress; }
    QStringList landingReactionCandidates(DesktopLandingResponseContext) const override { return linePool; }
    std::optional<QString> resolvedLandingCommentary(const std::optional<QString>& line) override
    {
        return commentaryAllowed ? line : std::nullopt;
    }
    bool allowsAmbientSpeech(const QString&) const override { return ambientSpeechAllowed; }
    void applyDesktopSleepCommentaryCycle() { m_journal << "applyDesktopSleepCommentaryCycle"; }
    void applyNotchSleepPresence(bool syncPlayback)
    {
        m_journal << QStringLiteral("applyNotchSleepPresence(%1)").arg(syncPlayback);
    }
    std::optional<CompanionAnimationPlayback> quietPerchPlayback() const override { return perchPlayback; }
    CompanionContextCategory currentContextCategory() const override { return contextCategory; }
    void showNotchPresenceCrown() { m_journal << "showNotchPresenceCrown"; }
    void refreshWalkablePlatforms() { m_journal << "refreshWalkablePlatforms"; }

    std::optional<double> userHotspotProgress;
    QStringList linePool;
    bool commentaryAllowed = true;
    bool ambientSpeechAllowed = true;
    CompanionContextCategory contextCategory = CompanionContextCategory::coding;
    CompanionAnimationPlayback perchPlayback{
        QStringLiteral("perch_quiet"), true, {}, {}, QStringLiteral("calm")};

private:
    Journal& m_journal;
};

// The account's sign-in sheet, as the settings-like operations open it for a locked user.
class FakeRegistrationGate final : public SettingsAccessGate
{
public:
    bool companionFeaturesUnlocked() const override { return false; }
    void presentRegistrationSheet(const QString& message) override { presented.push_back(message); }
    QStringList presented;
};

class FakeConditions final : public DesktopPresentationConditions
{
public:
    bool companionSelectorOverlayPromoted() const override { return selectorPromoted; }
    bool browserAwarenessSuppressesOverlay() const override { return suppressed; }
    bool browserAwarenessSuppressionIndicatorVisible() const override { return indicatorVisible; }
    bool browserAwarenessSuppressionOverlayPromoted() const override { return suppressionPromoted; }
    bool activeCompanionCanRender() const override { return canRender; }
    bool preAuthIntroActive() const override { return introActive; }
    bool onboardingOwnsStage() const override { return onboardingOwns; }

    bool selectorPromoted = false;
    bool suppressed = false;
    bool indicatorVisible = false;
    bool suppressionPromoted = false;
    bool canRender = true;
    bool introActive = false;
    bool onboardingOwns = false;
};

class FakeSpeech final : public CompanionSpeechControl
{
public:
    explicit FakeSpeech(Journal& journal) : m_journal(journal) {}
    bool ambientSpeechPlaying() const override { return ambientPlaying; }
    bool notchSpeechPlaying() const override { return notchPlaying; }
    void stopCompanionSpeechPlayback(bool restoreVisualState) override
    {
        m_journal << QStringLiteral("stopCompanionSpeechPlayback(%1)").arg(restoreVisualState);
    }
    void invalidateNotchSpeech() override { m_journal << "invalidateNotchSpeech"; }

    bool ambientPlaying = false;
    bool notchPlaying = false;

private:
    Journal& m_journal;
};

class FakeAccess final : public BootstrapCompanionAccess
{
public:
    bool companionFeaturesUnlocked() const override { return unlocked; }
    void showHomeIfActiveMenuTabHidden() override {}
    bool unlocked = true;
};

class FakeOverlayHost final : public OverlayHost
{
public:
    explicit FakeOverlayHost(Journal& journal) : m_journal(journal) {}
    void rebuildOverlay() override { m_journal << "rebuildOverlay"; }
    void migrateOverlay(const QString&) override {}
    void syncOverlayVisibility() override {}
    void syncOverlayInteractionMode() override {}
    void focusOverlayForDesktopInteraction() override { m_journal << "focusOverlayForDesktopInteraction"; }
    void setDesktopOverlayElevatedAboveSharedMenu(bool) override {}
    QList<quint32> desktopCameraExcludedWindowIDs() override { return {}; }
    void toggleDesktopChatNook() override {}

private:
    Journal& m_journal;
};

// Every neighbour at once, handed to each part as it is built.
struct DesktopNeighbourFakes
{
    Journal journal;
    FakeLocomotion locomotion{journal};
    FakePerformances performances{journal};
    FakeAnimationChoice animationChoice{journal};
    FakeAutonomy autonomy{journal};
    FakeRegistrationGate registrationGate;
    FakeConditions conditions;
    // Unjoined: nothing remembered; a test joins its own memory.
    DesktopContextMemoryRelay contextMemory;
    FakeSpeech speech{journal};
    FakeAccess access;
    FakeOverlayHost overlay{journal};
    // Unjoined: no user has a word-of-the-day language.
    WordOfDayLanguageSourceRelay wordOfDayLanguage;
};

} // namespace plumora::testing
