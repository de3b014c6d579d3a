#include "PlumoraApp/Rewards/Reveal/RewardRevealParts.h"

#include "PlumoraApp/Desktop/Stage/OverlayRootState.h"
#include "PlumoraApp/Settings/AppSettingsModel.h"

namespace plumora {

RewardRevealParts::RewardRevealParts(const Needs& needs) : m_needs(needs)
{
    overlay = std::make_unique<RewardRevealOverlayModel>(
        RewardRevealOverlayModel::Parts{.clock = needs.clock, .session = needs.reveal});
    QObject::connect(&needs.settings, &AppSettingsModel::featureFlagsChanged, overlay.get(),
                     [this] { updateMountFact(); });
    updateMountFact();
}

RewardRevealParts::~RewardRevealParts() = default;

void RewardRevealParts::updateMountFact()
{
    OverlayLayerSlots::RootFacts facts = m_needs.overlayRoot.facts();
    facts.rewardRevealEnabled =
        m_needs.settings.featureFlags().rewardRevealV2 == PlumoraFeatureAvailability::enabled;
    m_needs.overlayRoot.setFacts(facts);
}

} // namespace plumora
