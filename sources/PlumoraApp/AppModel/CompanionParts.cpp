#include "PlumoraApp/AppModel/CompanionParts.h"

#include "PlumoraApp/Access/AccessModel.h"
#include "PlumoraApp/AppModel/AppStateParts.h"
#include "PlumoraApp/AppModel/CompanionSessionBridge.h"
#include "PlumoraApp/AppModel/MenuParts.h"
#include "PlumoraApp/AppModel/SettingsParts.h"
#include "PlumoraApp/Companion/CompanionAnimationParts.h"
#include "PlumoraApp/Companion/CompanionAnimationResolution.h"
#include "PlumoraApp/Companion/CompanionAvailabilityPolicy.h"
#include "PlumoraApp/Companion/CompanionPlaybackModel.h"
#include "PlumoraApp/Companion/CompanionPreviewImageRefresh.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Companion/Selection/CompanionPackSelection.h"
#include "PlumoraApp/Companion/Selection/CompanionSceneLoading.h"
#include "PlumoraApp/Menu/MenuRoutingModel.h"
#include "PlumoraApp/Rendering/Sound/SpineEventAudioPlayer.h"
#include "PlumoraApp/Settings/CompanionStatsModel.h"
#include "PlumoraApp/ShellHosts/AppModelEnvironment.h"
#include "PlumoraApp/UserState/UserStateModel.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraAppSupport/Diagnostics/PlumoraDiagnosticsStore.h"
#include "PlumoraCompanionKit/Models/CompanionPack.h"
#include "PlumoraCore/Models/CompanionRuntimeState.h"
#include "PlumoraPlatformKit/PlatformServices.h"
#include "PlumoraServices/Configuration/PlumoraAppConfiguration.h"

namespace plumora {

CompanionParts::CompanionParts(const AppModelEnvironment& env, AppStateParts& state,
                               SettingsParts& settingsParts, MenuParts& menuParts)
    : m_state(state), m_settingsParts(settingsParts), m_menuParts(menuParts)
{

    companionScene = std::make_unique<CompanionSceneModel>(env.clock, m_state.spineEventAudio.get());
    companionPlayback = std::make_unique<CompanionPlaybackModel>(*companionScene, env.clock, env.random);
    companionSelection = std::make_unique<CompanionPackSelection>(
        *companionScene, *companionPlayback, env.clock, env.defaults,
        CompanionAvailabilityPolicy::fromConfiguration(env.configuration.runtimeConfig.enabledCompanionIDs,
                                                       env.configuration.runtimeConfig.disabledCompanionIDs),
        std::make_unique<SpineCompanionSceneLoading>(env.diagnostics), env.diagnostics);
    companionSession = std::make_unique<CompanionSessionBridge>(*m_state.access, *m_state.userState);
    animationResolution =
        std::make_unique<CompanionAnimationResolution>(*companionScene, *companionPlayback, env.random);
    animationParts = std::make_unique<CompanionAnimationParts>(
        *companionScene, *companionPlayback, *animationResolution, env.clock, env.random,
        env.platform.accessibility.get(), env.diagnostics);
    companionPreview = std::make_unique<CompanionPreviewImageRefresh>(*companionScene, env.clock);
    companionSelection->setSessionFacts(companionSession.get());
    QObject::connect(
        companionScene.get(), &CompanionSceneModel::selectedPackChanged, m_state.userState.get(), [this] {
            const CompanionPack* pack = companionScene->selectedPack();
            m_state.userState->setSelectedPackID(pack ? std::optional<QString>(pack->id()) : std::nullopt);
        });
    QObject::connect(companionScene.get(), &CompanionSceneModel::selectedPackChanged,
                     m_menuParts.menu->lifecycle(), [this] {
                         m_menuParts.menu->lifecycle()->setSelectedPackID(
                             companionScene->selectedPack()
                                 ? std::optional<QString>(companionScene->selectedPack()->id())
                                 : std::nullopt);
                     });
    QObject::connect(companionScene.get(), &CompanionSceneModel::companionRosterChanged,
                     m_menuParts.menu->lifecycle(), [this] {
                         QStringList ids;
                         for (const CompanionPack& pack : companionScene->companionRoster())
                             ids.append(pack.id());
                         m_menuParts.menu->lifecycle()->setCompanionRosterIDs(ids);
                     });
    QObject::connect(m_settingsParts.companionStats.get(), &CompanionStatsModel::companionStatsChanged,
                     companionScene.get(), [this] {
                         const qint64 pets = m_settingsParts.companionStats->totalPets();
                         companionScene->updateState(
                             [pets](CompanionRuntimeState& state) { state.petCount = pets; });
                     });
}

CompanionParts::~CompanionParts() = default;

} // namespace plumora
