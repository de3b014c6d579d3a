#pragma once

#include "PlumoraAppSupport/JsonRecordFields.h"

namespace plumora {

// How the companion speaks; selects one of the chat's fixed style instructions.
enum class CompanionSpeechStyle { actionDescribed, rapidBurst, precise, teenFragment };
PLUMORA_JSON_TEXT_ENUM(CompanionSpeechStyle, {CompanionSpeechStyle::actionDescribed, "action-described"},
                       {CompanionSpeechStyle::rapidBurst, "rapid-burst"},
                       {CompanionSpeechStyle::precise, "precise"},
                       {CompanionSpeechStyle::teenFragment, "teen-fragment"})

// Length and form of chat replies. Every member is optional: {} states no rule.
struct CompanionResponseFormatManifest
{
    std::optional<qint64> minWords;
    std::optional<qint64> maxWords;
    std::optional<bool> allowEmoji;
    std::optional<bool> allowEmDash;
    std::optional<bool> allowBullets;
    std::optional<bool> lowercaseOnly;

    friend bool operator==(const CompanionResponseFormatManifest&,
                           const CompanionResponseFormatManifest&) = default;
    static constexpr auto jsonFields()
    {
        using M = CompanionResponseFormatManifest;
        return std::tuple{record::field("minWords", &M::minWords),
                          record::field("maxWords", &M::maxWords),
                          record::field("allowEmoji", &M::allowEmoji),
                          record::field("allowEmDash", &M::allowEmDash),
                          record::field("allowBullets", &M::allowBullets),
                          record::field("lowercaseOnly", &M::lowercaseOnly)};
    }
};

// Word bounds and speaking style. Any integers decode; pack auditing judges the bounds.
struct CompanionSpeechProfileManifest
{
    qint64 minWords = 0;
    qint64 maxWords = 0;
    CompanionSpeechStyle style = CompanionSpeechStyle::actionDescribed;
    bool repeatsWordsWhenExcited = false;

    friend bool operator==(const CompanionSpeechProfileManifest&,
                           const CompanionSpeechProfileManifest&) = default;
    static constexpr auto jsonFields()
    {
        using M = CompanionSpeechProfileManifest;
        return std::tuple{record::field("minWords", &M::minWords), record::field("maxWords", &M::maxWords),
                          record::field("style", &M::style),
                          record::field("repeatsWordsWhenExcited", &M::repeatsWordsWhenExcited)};
    }
};

// The manifest's "personality": tone, lines and the speech profile the chat follows.
struct CompanionPersonalityManifest
{
    QString tone;
    std::vector<QString> greetings;
    std::vector<QString> jokes;
    std::optional<QString> systemPromptOverlay;
    // Absent: the chat forbids its built-in phrases; present and empty: it forbids none.
    std::optional<std::vector<QString>> bannedPhrases;
    std::optional<CompanionResponseFormatManifest> responseFormat;
    std::optional<CompanionSpeechProfileManifest> speechProfile;
    std::optional<QString> signatureDanceAnimation;

    friend bool operator==(const CompanionPersonalityManifest&,
                           const CompanionPersonalityManifest&) = default;
    static constexpr auto jsonFields()
    {
        using M = CompanionPersonalityManifest;
        return std::tuple{record::field("tone", &M::tone),
                          record::field("greetings", &M::greetings),
                          record::field("jokes", &M::jokes),
                          record::field("systemPromptOverlay", &M::systemPromptOverlay),
                          record::field("bannedPhrases", &M::bannedPhrases),
                          record::field("responseFormat", &M::responseFormat),
                          record::field("speechProfile", &M::speechProfile),
                          record::field("signatureDanceAnimation", &M::signatureDanceAnimation)};
    }
};

} // namespace plumora

// The coding of these records is compiled once, in the pack manifest's source file.
PLUMORA_JSON_RECORD_EXTERN(plumora::CompanionResponseFormatManifest);
PLUMORA_JSON_RECORD_EXTERN(plumora::CompanionSpeechProfileManifest);
PLUMORA_JSON_RECORD_EXTERN(plumora::CompanionPersonalityManifest);
