#pragma once

#include "PlumoraAppSupport/JsonRecordFields.h"
#include "PlumoraServices/Configuration/PlumoraFeatureAvailability.h"

#include <optional>

namespace plumora {

// The configured availability of each optional feature, as a configuration file's "features"
// object gives it; an absent feature leaves the choice to the environment and the built-in
// default. In JSON each value is true, false or an availability word (see
// PlumoraFeatureAvailabilities::decode); an unknown word fails the whole object.
struct PlumoraRuntimeFeatureConfig
{
    std::optional<PlumoraFeatureAvailability> quests;
    std::optional<PlumoraFeatureAvailability> food;
    std::optional<PlumoraFeatureAvailability> nooks;
    std::optional<PlumoraFeatureAvailability> globalChat;
    std::optional<PlumoraFeatureAvailability> supportChat;
    std::optional<PlumoraFeatureAvailability> shoppingCart;
    std::optional<PlumoraFeatureAvailability> chatAttachments;
    std::optional<PlumoraFeatureAvailability> analytics;
    std::optional<PlumoraFeatureAvailability> wakeWord;
    std::optional<PlumoraFeatureAvailability> memory;
    std::optional<PlumoraFeatureAvailability> voiceAgent;
    std::optional<PlumoraFeatureAvailability> cloudChatStorage;
    std::optional<PlumoraFeatureAvailability> tokenShop;
    std::optional<PlumoraFeatureAvailability> stretchReminders;
    std::optional<PlumoraFeatureAvailability> screenAwareQA;
    std::optional<PlumoraFeatureAvailability> questKnock;
    std::optional<PlumoraFeatureAvailability> questRewardBundle;
    std::optional<PlumoraFeatureAvailability> emberStreak;
    std::optional<PlumoraFeatureAvailability> accessoryParts;
    std::optional<PlumoraFeatureAvailability> rewardRevealV2;
    std::optional<PlumoraFeatureAvailability> windowVacuum;
    std::optional<PlumoraFeatureAvailability> doomscrollSwarm;
    std::optional<PlumoraFeatureAvailability> doruAmbientEvents;
    std::optional<PlumoraFeatureAvailability> brainrotMusic;
    std::optional<PlumoraFeatureAvailability> proactiveCheckins;
    std::optional<PlumoraFeatureAvailability> composio;
    std::optional<PlumoraFeatureAvailability> browserAgent;
    std::optional<PlumoraFeatureAvailability> creatorStudio;

    bool operator==(const PlumoraRuntimeFeatureConfig&) const = default;
    static constexpr auto jsonFields()
    {
        using R = PlumoraRuntimeFeatureConfig;
        return std::tuple{record::field("quests", &R::quests),
                          record::field("food", &R::food),
                          record::field("nooks", &R::nooks),
                          record::field("globalChat", &R::globalChat),
                          record::field("supportChat", &R::supportChat),
                          record::field("shoppingCart", &R::shoppingCart),
                          record::field("chatAttachments", &R::chatAttachments),
                          record::field("analytics", &R::analytics),
                          record::field("wakeWord", &R::wakeWord),
                          record::field("memory", &R::memory),
                          record::field("voiceAgent", &R::voiceAgent),
                          record::field("cloudChatStorage", &R::cloudChatStorage),
                          record::field("tokenShop", &R::tokenShop),
                          record::field("stretchReminders", &R::stretchReminders),
                          record::field("screenAwareQA", &R::screenAwareQA),
                          record::field("questKnock", &R::questKnock),
                          record::field("questRewardBundle", &R::questRewardBundle),
                          record::field("emberStreak", &R::emberStreak),
                          record::field("accessoryParts", &R::accessoryParts),
                          record::field("rewardRevealV2", &R::rewardRevealV2),
                          record::field("windowVacuum", &R::windowVacuum),
                          record::field("doomscrollSwarm", &R::doomscrollSwarm),
                          record::field("doruAmbientEvents", &R::doruAmbientEvents),
                          record::field("brainrotMusic", &R::brainrotMusic),
                          record::field("proactiveCheckins", &R::proactiveCheckins),
                          record::field("composio", &R::composio),
                          record::field("browserAgent", &R::browserAgent),
                          record::field("creatorStudio", &R::creatorStudio)};
    }

    // Each feature the user's object sets, else the resource file's; none when both are none.
    static std::optional<PlumoraRuntimeFeatureConfig>
    merged(const std::optional<PlumoraRuntimeFeatureConfig>& bundled,
           const std::optional<PlumoraRuntimeFeatureConfig>& file);
};

} // namespace plumora

// Availabilities are read tolerantly here, not by their exact raw value, so this record decodes
// by its own routine; it encodes and hashes like every record.
template <>
plumora::PlumoraRuntimeFeatureConfig
plumora::record::decodeRecord<plumora::PlumoraRuntimeFeatureConfig>(const plumora::Json& object);
extern template plumora::Json plumora::record::encodeRecord<plumora::PlumoraRuntimeFeatureConfig>(
    const plumora::PlumoraRuntimeFeatureConfig&);
extern template void plumora::record::hashRecord<plumora::PlumoraRuntimeFeatureConfig>(
    plumora::record::Hasher&, const plumora::PlumoraRuntimeFeatureConfig&);
