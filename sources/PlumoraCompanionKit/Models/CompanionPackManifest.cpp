#include "PlumoraCompanionKit/Models/CompanionPackManifest.h"

#include "PlumoraAppSupport/JsonRecord.h"

#include <algorithm>

namespace plumora {

namespace {

// Every text of a decoded value in Unicode normal form C. It walks the record's types, not the
// document, so nesting is bounded by the record's shape whatever the file held.
template <typename T> void composeTexts(T& value)
{
    if constexpr (std::is_same_v<T, QString>) {
        if (std::any_of(value.cbegin(), value.cend(), [](QChar c) { return c.unicode() >= 0x80; }))
            value = value.normalized(QString::NormalizationForm_C);
    } else if constexpr (record::IsOptional<T>::value) {
        if (value)
            composeTexts(*value);
    } else if constexpr (record::IsVector<T>::value) {
        for (auto& element : value)
            composeTexts(element);
    } else if constexpr (record::IsTextMap<T>::value) {
        for (auto& entry : value)
            composeTexts(entry.second);
    } else if constexpr (JsonRecord<T>) {
        std::apply([&](const auto&... fields) { (composeTexts(value.*fields.member), ...); },
                   T::jsonFields());
    }
}

// Clip names are compared exactly with the skeleton's, which the loader keeps in normal form C;
// the sections that name clips are brought to the same form. Other members (file names, texts)
// stay as written.
void composeAnimationNames(CompanionPackManifest& manifest)
{
    composeTexts(manifest.animations);
    composeTexts(manifest.mixing);
    composeTexts(manifest.expressions);
    composeTexts(manifest.mouth);
    composeTexts(manifest.notchAnimations);
    composeTexts(manifest.personality.signatureDanceAnimation);
}

} // namespace

CompanionPackManifest CompanionPackManifest::decode(const QByteArray& bytes)
{
    return decode(parseJson(bytes));
}

CompanionPackManifest CompanionPackManifest::decode(const Json& document)
{
    auto manifest = record::decodeRecord<CompanionPackManifest>(document);
    composeAnimationNames(manifest);
    return manifest;
}

Json CompanionPackManifest::encode() const
{
    return record::encodeRecord(*this);
}

PLUMORA_JSON_RECORD_INSTANTIATE(CompanionPackManifest);

} // namespace plumora

// The manifest's parts, declared in their headers.
PLUMORA_JSON_RECORD_INSTANTIATE(plumora::CompanionAccessoryReactionOverrideManifest);
PLUMORA_JSON_RECORD_INSTANTIATE(plumora::CompanionAccessoryReactionAnimationsManifest);
PLUMORA_JSON_RECORD_INSTANTIATE(plumora::CompanionAnimationSetManifest);
PLUMORA_JSON_RECORD_INSTANTIATE(plumora::CompanionIdleVariantManifest);
PLUMORA_JSON_RECORD_INSTANTIATE(plumora::CompanionSingleAnimationVariantManifest);
PLUMORA_JSON_RECORD_INSTANTIATE(plumora::CompanionMovementVariantManifest);
PLUMORA_JSON_RECORD_INSTANTIATE(plumora::CompanionMovementAnimationsManifest);
PLUMORA_JSON_RECORD_INSTANTIATE(plumora::CompanionThreePhaseAnimationVariantManifest);
PLUMORA_JSON_RECORD_INSTANTIATE(plumora::CompanionDockHopTuningManifest);
PLUMORA_JSON_RECORD_INSTANTIATE(plumora::CompanionJumpVariantManifest);
PLUMORA_JSON_RECORD_INSTANTIATE(plumora::CompanionPickupVariantManifest);
PLUMORA_JSON_RECORD_INSTANTIATE(plumora::CompanionNotchFramingManifest);
PLUMORA_JSON_RECORD_INSTANTIATE(plumora::CompanionDesktopAnchorFramingManifest);
PLUMORA_JSON_RECORD_INSTANTIATE(plumora::CompanionFramingManifest);
PLUMORA_JSON_RECORD_INSTANTIATE(plumora::CompanionNotchAnimationListManifest);
PLUMORA_JSON_RECORD_INSTANTIATE(plumora::CompanionMixEntryManifest);
PLUMORA_JSON_RECORD_INSTANTIATE(plumora::CompanionMixingManifest);
PLUMORA_JSON_RECORD_INSTANTIATE(plumora::CompanionExpressionManifest);
PLUMORA_JSON_RECORD_INSTANTIATE(plumora::CompanionMouthShapeManifest);
PLUMORA_JSON_RECORD_INSTANTIATE(plumora::CompanionVisemeMappingManifest);
PLUMORA_JSON_RECORD_INSTANTIATE(plumora::CompanionMouthManifest);
PLUMORA_JSON_RECORD_INSTANTIATE(plumora::CompanionOverlayExpressionTrackManifest);
PLUMORA_JSON_RECORD_INSTANTIATE(plumora::CompanionOverlayFlatTrackManifest);
PLUMORA_JSON_RECORD_INSTANTIATE(plumora::CompanionAnimationOverlayManifest);
PLUMORA_JSON_RECORD_INSTANTIATE(plumora::CompanionConversationStateOverlayManifest);
PLUMORA_JSON_RECORD_INSTANTIATE(plumora::CompanionConversationOverlayManifest);
PLUMORA_JSON_RECORD_INSTANTIATE(plumora::CompanionDisplayManifest);
PLUMORA_JSON_RECORD_INSTANTIATE(plumora::CompanionBehaviorManifest);
PLUMORA_JSON_RECORD_INSTANTIATE(plumora::CompanionResponseFormatManifest);
PLUMORA_JSON_RECORD_INSTANTIATE(plumora::CompanionSpeechProfileManifest);
PLUMORA_JSON_RECORD_INSTANTIATE(plumora::CompanionPersonalityManifest);
PLUMORA_JSON_RECORD_INSTANTIATE(plumora::CompanionAuthoringMetadataManifest);
PLUMORA_JSON_RECORD_INSTANTIATE(plumora::CompanionLegacyMetadataManifest);
PLUMORA_JSON_RECORD_INSTANTIATE(plumora::CompanionSpineReferencePoseManifest);
PLUMORA_JSON_RECORD_INSTANTIATE(plumora::CompanionSpinePresentationManifest);
PLUMORA_JSON_RECORD_INSTANTIATE(plumora::CompanionSpineAssetManifest);
PLUMORA_JSON_RECORD_INSTANTIATE(plumora::CompanionRenderingManifest);
PLUMORA_JSON_RECORD_INSTANTIATE(plumora::CompanionStaticAudioManifest);
PLUMORA_JSON_RECORD_INSTANTIATE(plumora::CompanionServiceManifest);
PLUMORA_JSON_RECORD_INSTANTIATE(plumora::CompanionEmojiAnimationManifest);
PLUMORA_JSON_RECORD_INSTANTIATE(plumora::CompanionFriendEmojiSendAnimationManifest);
PLUMORA_JSON_RECORD_INSTANTIATE(plumora::CompanionFriendEmojiReceiveAnimationManifest);
PLUMORA_JSON_RECORD_INSTANTIATE(plumora::CompanionFriendGiftDeliveryAnimationManifest);
PLUMORA_JSON_RECORD_INSTANTIATE(plumora::CompanionSocialAnimationManifest);
PLUMORA_JSON_RECORD_INSTANTIATE(plumora::CompanionVector2Manifest);
PLUMORA_JSON_RECORD_INSTANTIATE(plumora::CompanionWeightedAnimationManifest);
