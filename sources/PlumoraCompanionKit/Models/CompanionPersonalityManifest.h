#pragma once

#include "PlumoraCompanionKit/Models/ManifestCoding.h"

namespace plumora {

// How the companion speaks; selects one of the chat's fixed style instructions.
enum class CompanionSpeechStyle { actionDescribed, rapidBurst, precise, teenFragment };
PLUMORA_JSON_TEXT_ENUM(CompanionSpeechStyle,
    {CompanionSpeechStyle::actionDescribed, "action-described"},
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

    friend bool operator==(const CompanionResponseFormatManifest&, const CompanionResponseFormatManifest&) = default;
    static constexpr auto manifestFields()
    {
        using M = CompanionResponseFormatManifest;
        return std::tuple{manifest::field("minWords", &M::minWords), manifest::field("maxWords", &M::maxWords),
            manifest::field("allowEmoji", &M::allowEmoji), manifest::field("allowEmDash", &M::allowEmDash),
            manifest::field("allowBullets", &M::allowBullets), manifest::field("lowercaseOnly", &M::lowercaseOnly)};
    }
};

// Word bounds and speaking style. Any integers decode; pack auditing judges the bounds.
struct CompanionSpeechProfileManifest
{
    qint64 minWords = 0;
    qint64 maxWords = 0;
    CompanionSpeechStyle style = CompanionSpeechStyle::actionDescribed;
    bool repeatsWordsWhenExcited = false;

    friend bool operator==(const CompanionSpeechProfileManifest&, const CompanionSpeechProfileManifest&) = default;
    static constexpr auto manifestFields()
    {
        using M = CompanionSpeechProfileManifest;
        return std::tuple{manifest::field("minWords", &M::minWords), manifest::field("maxWords", &M::maxWords),
            manifest::field("style", &M::style),
            manifest::field("repeatsWordsWhenExcited", &M::repeatsWordsWhenExcited)};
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

    friend bool operator==(const CompanionPersonalityManifest&, const CompanionPersonalityManifest&) = default;
    static constexpr auto manifestFields()
    {
        using M = CompanionPersonalityManifest;
        return std::tuple{manifest::field("tone", &M::tone), manifest::field("greetings", &M::greetings),
            manifest::field("jokes", &M::jokes), manifest::field("systemPromptOverlay", &M::systemPromptOverlay),
            manifest::field("bannedPhrases", &M::bannedPhrases),
            manifest::field("responseFormat", &M::responseFormat),
            manifest::field("speechProfile", &M::speechProfile),
            manifest::field("signatureDanceAnimation", &M::signatureDanceAnimation)};
    }
};

} // namespace plumora
