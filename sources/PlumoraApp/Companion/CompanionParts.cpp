#include "PlumoraApp/Companion/CompanionParts.h"

#include "PlumoraApp/Access/AccessModel.h"
#include "PlumoraApp/Chat/ChatParts.h"
#include "PlumoraApp/Chat/CompanionIdentityStore.h"
#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Companion/CompanionAnimationParts.h"
#include "PlumoraApp/Companion/CompanionAnimationResolution.h"
#include "PlumoraApp/Companion/CompanionAvailabilityPolicy.h"
#include "PlumoraApp/Companion/CompanionPlaybackModel.h"
#include "PlumoraApp/Companion/CompanionPreviewImageRefresh.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Companion/Selection/CompanionPackSelection.h"
#include "PlumoraApp/Companion/Selection/CompanionSceneLoading.h"
#include "PlumoraApp/Rendering/Sound/SpineEventAudioPlayer.h"
#include "PlumoraApp/Settings/CompanionStatsModel.h"
#include "PlumoraApp/Settings/SettingsParts.h"
#include "PlumoraApp/ShellHosts/AppCommonParts.h"
#include "PlumoraApp/ShellHosts/AppModelEnvironment.h"
#include "PlumoraApp/UserState/UserStateModel.h"
#include "PlumoraAppSupport/AppPaths.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraAppSupport/Diagnostics/PlumoraDiagnosticsStore.h"
#include "PlumoraCompanionKit/Models/CompanionPack.h"
#include "PlumoraCore/Models/CompanionRuntimeState.h"
#include "PlumoraPlatformKit/PlatformServices.h"
#include "PlumoraServices/Configuration/PlumoraAppConfiguration.h"

namespace plumora {

CompanionParts::Needs CompanionParts::Needs::from(const AppFoundationParts& foundation,
                                                  SettingsParts& settingsParts, ChatParts& chatParts)
{
    return Needs{.env = foundation.env,
                 .access = foundation.access,
                 .spineEventAudio = foundation.spineEventAudio,
                 .userState = foundation.userState,
                 .companionStats = *settingsParts.companionStats,
                 .companionIdentity = *chatParts.companionIdentity};
}

CompanionParts::CompanionParts(const Needs& needs) : m_needs(needs)
{
    const AppModelEnvironment& env = needs.env;

    companionScene = std::make_unique<CompanionSceneModel>(
        CompanionSceneModel::Parts{.clock = env.clock, .eventAudio = m_needs.spineEventAudio});
    companionPlayback = std::make_unique<CompanionPlaybackModel>(
        CompanionPlaybackModel::Parts{.scene = *companionScene, .clock = env.clock, .random = env.random});
    desktopChatNeighbours = std::make_unique<DesktopChatModelNeighbours>();
    desktopChat =
        std::make_unique<DesktopChatModel>(DesktopChatModel::Parts{.clock = env.clock,
                                                                   .defaults = env.defaults,
                                                                   .companion = *companionScene,
                                                                   .notch = desktopChatNeighbours->notch,
                                                                   .beat = desktopChatNeighbours->beat,
                                                                   .tools = desktopChatNeighbours->tools,
                                                                   .capture = desktopChatNeighbours->capture,
                                                                   .identity = &m_needs.companionIdentity,
                                                                   .users = &m_needs.userState});
    companionSelection = std::make_unique<CompanionPackSelection>(CompanionPackSelection::Parts{
        .scene = *companionScene,
        .playback = *companionPlayback,
        .clock = env.clock,
        .defaults = env.defaults,
        .access = m_needs.access,
        .userState = m_needs.userState,
        .chat = *desktopChat,
        .overlay = env.overlay,
        .policy = CompanionAvailabilityPolicy::fromConfiguration(
            env.configuration.runtimeConfig.enabledCompanionIDs,
            env.configuration.runtimeConfig.disabledCompanionIDs),
        .sceneLoading = std::make_unique<SpineCompanionSceneLoading>(env.diagnostics, env.paths.caches()),
        .diagnostics = env.diagnostics});
    animationResolution = std::make_unique<CompanionAnimationResolution>(CompanionAnimationResolution::Parts{
        .scene = *companionScene, .playback = *companionPlayback, .random = env.random});
    animationParts = std::make_unique<CompanionAnimationParts>(
        CompanionAnimationParts::Parts{.scene = *companionScene,
                                       .playback = *companionPlayback,
                                       .resolution = *animationResolution,
                                       .chat = *desktopChat,
                                       .clock = env.clock,
                                       .random = env.random,
                                       .diagnostics = env.diagnostics});
    desktopChatBeatJoined = std::make_unique<DesktopChatConversationBeatRelay::Joined>(
        desktopChatNeighbours->beat, *animationParts->conversation());
    companionPreview = std::make_unique<CompanionPreviewImageRefresh>(
        CompanionPreviewImageRefresh::Parts{.scene = *companionScene, .clock = env.clock});
    QObject::connect(
        companionScene.get(), &CompanionSceneModel::selectedPackChanged, &m_needs.userState, [this] {
            const CompanionPack* pack = companionScene->selectedPack();
            m_needs.userState.setSelectedPackID(pack ? std::optional<QString>(pack->id()) : std::nullopt);
        });
    QObject::connect(
        &m_needs.companionStats, &CompanionStatsModel::companionStatsChanged, companionScene.get(), [this] {
            const qint64 pets = m_needs.companionStats.totalPets();
            companionScene->updateState([pets](CompanionRuntimeState& state) { state.petCount = pets; });
        });
}

CompanionParts::~CompanionParts() = default;

} // namespace plumora
