#include "PlumoraApp/Companion/Selection/CompanionPackSelection.h"

#include "PlumoraApp/Access/AccessModel.h"
#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Companion/CompanionPlaybackModel.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Companion/Selection/CompanionSelectionPorts.h"
#include "PlumoraApp/ShellHosts/OverlayHost.h"
#include "PlumoraApp/UserState/UserStateModel.h"
#include "PlumoraAppSupport/Diagnostics/PlumoraDiagnosticsStore.h"
#include "PlumoraAppSupport/UserDefaults.h"

#include <algorithm>

namespace plumora {

namespace {

const QString kCompanionSelectionCategory = QStringLiteral("companion");

std::optional<QString> packIDOf(const std::optional<CompanionPack>& pack)
{
    return pack ? std::optional<QString>(pack->id()) : std::nullopt;
}

} // namespace

CompanionPackSelection::CompanionPackSelection(Parts parts, QObject* parent)
    : QObject(parent), m_scene(parts.scene), m_playback(parts.playback), m_clock(parts.clock),
      m_defaults(parts.defaults), m_access(parts.access), m_userState(parts.userState),
      m_overlay(parts.overlay), m_policy(std::move(parts.policy)), m_diagnostics(parts.diagnostics),
      m_chat(parts.chat), m_sceneLoading(std::move(parts.sceneLoading)),
      m_transcriptLoad(parts.clock, this, QStringLiteral("companion transcript"))
{
    const std::optional<QString> persistedPackID = m_defaults.string(QLatin1String(selectedPackIDKey));
    // Any text other than a placement's exact raw value keeps the desktop.
    const std::optional<CompanionPlacement> persistedPlacement = fromRawValue<CompanionPlacement>(
        m_defaults.string(QLatin1String(activePlacementKey)).value_or(QString()));
    m_scene.updateState([&](CompanionRuntimeState& state) {
        state.selectedPackID = persistedPackID;
        if (persistedPlacement)
            state.activePlacement = *persistedPlacement;
    });
    connect(&m_access, &AccessModel::userProfileChanged, this, [this] { ++m_userGeneration; });
}

CompanionPackSelection::~CompanionPackSelection()
{
    // A load still on the worker must not come back to a part that is gone.
    if (m_sceneLoadCancellation)
        m_sceneLoadCancellation->store(true);
    m_sceneLoad.cancel();
}

std::optional<CompanionPack>
CompanionPackSelection::preferredInitialPack(const std::vector<CompanionPack>& available) const
{
    return CompanionAvailability::preferredInitialPack(available, m_scene.state().selectedPackID);
}

std::vector<CompanionPack> CompanionPackSelection::applyLoadedPacks(const std::vector<CompanionPack>& loaded)
{
    m_scene.setCompanionRoster(m_policy.visiblePacks(loaded));
    std::vector<CompanionPack> available = m_policy.availablePacks(loaded);
    m_scene.setPacks(available);
    return available;
}

void CompanionPackSelection::selectInitialPack(const std::vector<CompanionPack>& available)
{
    setSelectedPack(preferredInitialPack(available), std::nullopt, true);
}

void CompanionPackSelection::clearSelectedPack()
{
    if (m_sceneLoadCancellation)
        m_sceneLoadCancellation->store(true);
    m_sceneLoad.cancel();
    m_sceneLoad = {};
    m_sceneLoadGeneration.advance();
    m_scene.setSelectedPack(std::nullopt);
    m_scene.setCompanionScene(nullptr);
    m_scene.setNotchCompanionScene(nullptr);
    m_scene.setCompanionAnimationSemantics(std::nullopt);
    m_scene.setCompanionSceneLoadPending(false);
}

void CompanionPackSelection::setSelectedPack(std::optional<CompanionPack> pack,
                                             std::optional<LoadedSpineSceneState> preloadedSceneState,
                                             bool resetsCorruptPackMemory)
{
    if (resetsCorruptPackMemory)
        m_scene.setCorruptPackIDs({});
    m_chat.beginNewConversationState();
    Q_EMIT previousCompanionLeaving();
    m_chat.clearDesktopChatAttachments();
    m_chat.clearDesktopReplyPreview(false);

    // The running load is stale from here on; the preview refresh below replaces its own task.
    if (m_sceneLoadCancellation)
        m_sceneLoadCancellation->store(true);
    m_sceneLoad.cancel();
    m_sceneLoad = {};
    m_sceneLoadGeneration.advance();
    m_scene.setCompanionSceneLoadPending(pack.has_value() && !preloadedSceneState.has_value());

    const std::optional<QString> packID = packIDOf(pack);
    m_scene.setSelectedPack(pack);
    m_scene.updateState([&](CompanionRuntimeState& state) { state.selectedPackID = packID; });
    persistSelectedPackID(packID);

    // The previous companion's scenes go at once, even while the new ones load.
    LoadedSpineSceneState installed = preloadedSceneState.value_or(LoadedSpineSceneState{});
    m_scene.setCompanionScene(installed.scene);
    m_scene.setNotchCompanionScene(installed.notchScene);
    m_scene.setCompanionAnimationSemantics(installed.semanticCatalog);

    m_playback.idleMemory().setSpecialIdleCooldownActive(false);
    Q_EMIT previousCompanionScenesCleared();
    startTranscriptLoad(pack);
    m_scene.updateState(
        [&](CompanionRuntimeState& state) { state.emotion = CompanionEmotionState::neutral(m_clock); });

    const CompanionPack* selected = m_scene.selectedPack();
    m_playback.setCompanionPlayback(m_playback.randomIdleAnimationName(selected, false), true, {}, {}, true,
                                    1.0f);

    Q_EMIT companionSwitchSettling(selected);
    if (!preloadedSceneState)
        scheduleSelectedPackSceneLoad(pack);
    Q_EMIT companionActivated(packID);
}

void CompanionPackSelection::loadPreferredCompanionForAuthenticatedSessionIfNeeded()
{
    if (!m_access.companionFeaturesUnlocked())
        return;
    if (m_scene.selectedPack())
        return;
    setSelectedPack(preferredInitialPack(m_scene.packs()), std::nullopt, true);
    m_overlay.rebuildOverlay();
}

void CompanionPackSelection::persistSelectedPackID(const std::optional<QString>& packID)
{
    if (packID)
        m_defaults.setString(QLatin1String(selectedPackIDKey), *packID);
    else
        m_defaults.remove(QLatin1String(selectedPackIDKey));
}

// Scene loading.

void CompanionPackSelection::scheduleSelectedPackSceneLoad(const std::optional<CompanionPack>& pack)
{
    if (!pack) {
        m_scene.setCompanionSceneLoadPending(false);
        return;
    }
    record(false, QStringLiteral("Loading the companion"), pack->id());
    m_sceneLoadCancellation = std::make_shared<std::atomic_bool>(false);
    const GenerationCounter::Value generation = m_sceneLoadGeneration.current();
    m_sceneLoad =
        startTask(m_clock, this, QStringLiteral("companion scene load"),
                  [this, pack = *pack, generation, cancellation = m_sceneLoadCancellation](
                      TaskContext context) { return loadScene(context, pack, generation, cancellation); });
}

QCoro::Task<> CompanionPackSelection::loadScene(TaskContext context, CompanionPack pack,
                                                GenerationCounter::Value generation,
                                                SpineRuntimeLoader::Cancellation cancellation)
{
    LoadedSpineSceneState state = co_await m_sceneLoading->loadSceneState(pack, cancellation);
    // The part may be gone (its destruction cancels this task), or a newer selection took over.
    if (context.isCancelled() || !m_sceneLoadGeneration.isCurrent(generation))
        co_return;
    const CompanionPack* selected = m_scene.selectedPack();
    if (!selected || *selected != pack)
        co_return;
    if (state.scene)
        installLoadedScene(pack, std::move(state));
    else
        recoverFromFailedSceneLoad(pack, true);
}

void CompanionPackSelection::installLoadedScene(const CompanionPack& pack, LoadedSpineSceneState state)
{
    record(false, QStringLiteral("The companion scene loaded"), pack.id());
    m_scene.setCompanionScene(std::move(state.scene));
    m_scene.setNotchCompanionScene(std::move(state.notchScene));
    m_scene.setCompanionAnimationSemantics(std::move(state.semanticCatalog));
    // A load that works again forgets every failure of this run.
    m_scene.setCorruptPackIDs({});
    m_sceneLoad = {};
    m_scene.setCompanionSceneLoadPending(false);
    Q_EMIT companionSceneInstalled();
}

void CompanionPackSelection::fallBackFromUnloadablePack(const CompanionPack& pack)
{
    recoverFromFailedSceneLoad(pack, false);
}

void CompanionPackSelection::recoverFromFailedSceneLoad(const CompanionPack& pack, bool announceFallback)
{
    record(true, QStringLiteral("The companion scene did not load"), pack.id());
    QSet<QString> corrupt = m_scene.corruptPackIDs();
    corrupt.insert(pack.id());
    m_scene.setCorruptPackIDs(corrupt);
    if (m_scene.state().selectedPackID == pack.id()) {
        m_scene.updateState([](CompanionRuntimeState& state) { state.selectedPackID.reset(); });
        persistSelectedPackID(std::nullopt);
    }
    std::vector<CompanionPack> remaining;
    std::copy_if(m_scene.packs().begin(), m_scene.packs().end(), std::back_inserter(remaining),
                 [&](const CompanionPack& each) { return !corrupt.contains(each.id()); });
    if (std::optional<CompanionPack> fallback = preferredInitialPack(remaining)) {
        const QString name = fallback->displayName();
        setSelectedPack(std::move(fallback), std::nullopt, false);
        // The companion the user had is gone from the stage; the banner says who came instead.
        if (announceFallback)
            Q_EMIT fellBackToCompanion(name);
        return;
    }
    m_scene.setSelectedPack(std::nullopt);
    m_sceneLoad = {};
    m_scene.setCompanionSceneLoadPending(false);
}

// The transcript of the new companion.

void CompanionPackSelection::startTranscriptLoad(std::optional<CompanionPack> pack)
{
    m_transcriptLoad.start(
        [this, pack = std::move(pack)](TaskContext context) { return loadTranscript(context, pack); });
}

bool CompanionPackSelection::transcriptStillCurrent(std::uint64_t conversationGeneration,
                                                    std::uint64_t userGeneration) const
{
    return m_chat.conversationStateGeneration() == conversationGeneration &&
           m_userGeneration == userGeneration;
}

QCoro::Task<> CompanionPackSelection::loadTranscript(TaskContext context, std::optional<CompanionPack> pack)
{
    const std::uint64_t conversationGeneration = m_chat.conversationStateGeneration();
    const std::uint64_t userGeneration = m_userGeneration;
    const std::optional<QString> userKey = m_userState.stateUserKey();

    if (!userKey || !pack) {
        m_transcripts.clearRuntimeState();
        m_chat.setDesktopChatBubbles({});
        co_return;
    }
    co_await m_transcripts.flushPendingAppends();
    if (context.isCancelled() || !transcriptStillCurrent(conversationGeneration, userGeneration))
        co_return;
    std::optional<CompanionLoadedTranscript> loaded =
        co_await m_transcripts.loadMessages(*userKey, pack->id());
    if (!loaded || context.isCancelled() || !transcriptStillCurrent(conversationGeneration, userGeneration))
        co_return;
    m_transcripts.applyConversationHistory(loaded->history);
    m_chat.setDesktopChatBubbles(std::move(loaded->bubbles));
}

void CompanionPackSelection::record(bool warning, const QString& message, const QString& detail)
{
    if (!m_diagnostics)
        return;
    std::optional<DiagnosticsMetadata> metadata;
    if (!detail.isEmpty())
        metadata = DiagnosticsMetadata{{QStringLiteral("pack"), detail}};
    m_diagnostics->record(warning ? PlumoraDiagnosticsLogLevel::warning : PlumoraDiagnosticsLogLevel::info,
                          kCompanionSelectionCategory, message, metadata);
}

} // namespace plumora
