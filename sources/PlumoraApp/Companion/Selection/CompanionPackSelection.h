#pragma once

#include "PlumoraApp/Companion/CompanionAvailabilityPolicy.h"
#include "PlumoraApp/Companion/Selection/CompanionSceneLoading.h"
#include "PlumoraApp/Companion/Selection/CompanionTranscriptSourceRelay.h"
#include "PlumoraApp/Lifecycle/BootstrapPorts.h"
#include "PlumoraAppSupport/Task.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

namespace plumora {

class AccessModel;
class CompanionPlaybackModel;
class CompanionSceneModel;
class DesktopChatModel;
class OverlayHost;
class PlumoraDiagnosticsStore;
class UserDefaults;
class UserStateModel;

// Choosing the active companion: which packs are offered, the companion chosen at launch, and
// the one operation that switches companions. A switch clears what belonged to the previous
// companion, records and persists the choice, puts the figure into an idle of the new pack and
// loads the pack's scenes off the main thread; a load that a newer selection overtook is
// dropped by its generation, and a pack whose scene fails to load gives way to another. The
// new companion's chat transcript is loaded in one serial task and applied only while the
// conversation and the signed-in user are still the ones it was loaded for. Main thread.
class CompanionPackSelection : public QObject, public BootstrapCompanionPacks
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("handed in by the app model")

public:
    static constexpr auto selectedPackIDKey = "plumora.selectedPackID";
    static constexpr auto activePlacementKey = "plumora.activePlacement";
    static constexpr auto zuvaPackID = "zuva";

    // The services outlive the part; `access` and `userState` say who is signed in and what
    // they may use.
    struct Parts
    {
        CompanionSceneModel& scene;
        CompanionPlaybackModel& playback;
        Clock& clock;
        UserDefaults& defaults;
        const AccessModel& access;
        const UserStateModel& userState;
        // Starts a new conversation state on every switch and shows the loaded transcript.
        DesktopChatModel& chat;
        // Rebuilt once a signed-in launch has chosen its companion.
        OverlayHost& overlay;
        CompanionAvailabilityPolicy policy;
        std::unique_ptr<CompanionSceneLoading> sceneLoading;
        PlumoraDiagnosticsStore* diagnostics = nullptr;
    };

    // Restores the persisted selection and placement into the companion's state.
    explicit CompanionPackSelection(Parts parts, QObject* parent = nullptr);
    ~CompanionPackSelection() override;

    const DesktopChatModel& desktopChat() const { return m_chat; }
    // The stored conversations a switch loads, which the chat turn's composition joins.
    CompanionTranscriptSourceRelay& transcriptsRelay() { return m_transcripts; }

    const CompanionAvailabilityPolicy& companionAvailabilityPolicy() const { return m_policy; }
    // The companion chosen among `available` at launch and after sign-in.
    std::optional<CompanionPack> preferredInitialPack(const std::vector<CompanionPack>& available) const;

    // The one operation that changes the companion (none: no companion). A preloaded state is
    // installed at once; otherwise the pack's scenes load in the background. `resetsCorruptPackMemory`
    // forgets the packs whose scenes failed before.
    void setSelectedPack(std::optional<CompanionPack> pack,
                         std::optional<LoadedSpineSceneState> preloadedSceneState,
                         bool resetsCorruptPackMemory);

    // `pack`'s scene could not be loaded: it joins the corrupt packs, is dropped from the
    // persisted choice and another pack takes its place (none when every pack failed).
    void fallBackFromUnloadablePack(const CompanionPack& pack);

    // The loading of scenes, which a companion swap uses to load ahead.
    CompanionSceneLoading& sceneLoading() const { return *m_sceneLoading; }

    // A signed-in user without a companion gets the one start-up would have chosen, shown on the
    // desktop.
    void loadPreferredCompanionForAuthenticatedSessionIfNeeded();

    // Generation of the scene loads; a newer selection makes a running load stale.
    std::uint64_t activePackSceneLoadGeneration() const { return m_sceneLoadGeneration.current(); }

    // BootstrapCompanionPacks.
    std::vector<CompanionPack> applyLoadedPacks(const std::vector<CompanionPack>& loaded) override;
    void selectInitialPack(const std::vector<CompanionPack>& available) override;
    void clearSelectedPack() override;

Q_SIGNALS:
    // Every selection, once it is made (none: no companion); the same companion chosen again
    // is a selection too.
    void companionActivated(const std::optional<QString>& packID);
    // The steps of a switch that belong to the parts built after the selection, in order.
    // A switch begins: what the previous companion was saying stops, restoring its pose, and
    // the shop leaves its live try-on.
    void previousCompanionLeaving();
    // The previous companion's scenes are gone: its running desktop reaction and the notch's
    // activity plan go with them.
    void previousCompanionScenesCleared();
    // The new companion (null: none) plays its idle: its preview picture, the nook and the
    // menu's tab follow, and the figure settles where the companion lives.
    void companionSwitchSettling(const CompanionPack* pack);
    // A scene loaded in the background replaced the one on the stage: the notch's activity plan
    // is made anew.
    void companionSceneInstalled();
    // The companion the user had could not be loaded and `displayName`'s came in its place.
    void fellBackToCompanion(const QString& displayName);

private:
    void persistSelectedPackID(const std::optional<QString>& packID);
    void scheduleSelectedPackSceneLoad(const std::optional<CompanionPack>& pack);
    QCoro::Task<> loadScene(TaskContext context, CompanionPack pack, GenerationCounter::Value generation,
                            SpineRuntimeLoader::Cancellation cancellation);
    void installLoadedScene(const CompanionPack& pack, LoadedSpineSceneState state);
    void recoverFromFailedSceneLoad(const CompanionPack& pack, bool announceFallback);
    void startTranscriptLoad(std::optional<CompanionPack> pack);
    QCoro::Task<> loadTranscript(TaskContext context, std::optional<CompanionPack> pack);
    bool transcriptStillCurrent(std::uint64_t conversationGeneration, std::uint64_t userGeneration) const;
    void record(bool warning, const QString& message, const QString& detail = {});

    CompanionSceneModel& m_scene;
    CompanionPlaybackModel& m_playback;
    Clock& m_clock;
    UserDefaults& m_defaults;
    const AccessModel& m_access;
    const UserStateModel& m_userState;
    OverlayHost& m_overlay;
    const CompanionAvailabilityPolicy m_policy;
    PlumoraDiagnosticsStore* m_diagnostics;

    DesktopChatModel& m_chat;
    // Counts the changes of user, so a transcript loaded for an earlier one is dropped.
    std::uint64_t m_userGeneration = 0;
    CompanionTranscriptSourceRelay m_transcripts;

    std::unique_ptr<CompanionSceneLoading> m_sceneLoading;
    GenerationCounter m_sceneLoadGeneration;
    SpineRuntimeLoader::Cancellation m_sceneLoadCancellation;
    // Declared after everything their routines touch, so they are cancelled first.
    TaskHandle m_sceneLoad;
    SerialTask m_transcriptLoad;
};

} // namespace plumora
