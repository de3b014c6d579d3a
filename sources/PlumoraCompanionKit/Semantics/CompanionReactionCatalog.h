#pragma once

// The sixteen reaction intents: how the companion should feel, turned into ranked role groups
// for the base and overlay tracks, an optional pack expression, an emote word, and the words by
// which an intent is recognised in chat text and behaviour hints. Constant data and pure
// functions; any thread.

#include "PlumoraCompanionKit/Models/CompanionMixingManifest.h"
#include "PlumoraCompanionKit/Semantics/CompanionAnimationSemanticCatalog.h"

#include <array>

namespace plumora {

enum class CompanionReactionIntent {
    affection,
    playful,
    curiosity,
    comfort,
    frustration,
    surprise,
    heartbreak,
    bored,
    tired,
    hungry,
    shy,
    disgusted,
    cozy,
    amused,
    groovy,
    sated
};
PLUMORA_JSON_TEXT_ENUM(CompanionReactionIntent, {CompanionReactionIntent::affection, "affection"},
                       {CompanionReactionIntent::playful, "playful"},
                       {CompanionReactionIntent::curiosity, "curiosity"},
                       {CompanionReactionIntent::comfort, "comfort"},
                       {CompanionReactionIntent::frustration, "frustration"},
                       {CompanionReactionIntent::surprise, "surprise"},
                       {CompanionReactionIntent::heartbreak, "heartbreak"},
                       {CompanionReactionIntent::bored, "bored"}, {CompanionReactionIntent::tired, "tired"},
                       {CompanionReactionIntent::hungry, "hungry"}, {CompanionReactionIntent::shy, "shy"},
                       {CompanionReactionIntent::disgusted, "disgusted"},
                       {CompanionReactionIntent::cozy, "cozy"}, {CompanionReactionIntent::amused, "amused"},
                       {CompanionReactionIntent::groovy, "groovy"}, {CompanionReactionIntent::sated, "sated"})

// Which expression list of an overlay track a reaction draws from.
enum class CompanionOverlayMood { normal, happy, sad, angry };
PLUMORA_JSON_TEXT_ENUM(CompanionOverlayMood, {CompanionOverlayMood::normal, "normal"},
                       {CompanionOverlayMood::happy, "happy"}, {CompanionOverlayMood::sad, "sad"},
                       {CompanionOverlayMood::angry, "angry"})

struct CompanionReactionDefinition
{
    CompanionReactionIntent intent = CompanionReactionIntent::affection;
    CompanionOverlayMood overlayMood = CompanionOverlayMood::normal;
    CompanionAnimationSemanticRoleGroups preferredBaseRoleGroups;
    CompanionAnimationSemanticRoleGroups preferredTrack1RoleGroups;
    CompanionAnimationSemanticRoleGroups preferredTrack2RoleGroups;
    CompanionAnimationSemanticRoleGroups preferredTrack3RoleGroups;
    // Groups for a single clip that carries the whole reaction.
    CompanionAnimationSemanticRoleGroups directRoleGroups;
    std::optional<CompanionPackExpressionKey> packExpression;
    // The word under which the reaction is asked for as a generic reaction.
    QString emote;
    std::vector<QString> behaviorHintTokens;
    std::vector<QString> chatWords;
    std::vector<QString> chatPhrases;

    // Every role of the base, track 1 to 3 and direct groups, in that order, first occurrence kept.
    std::vector<CompanionAnimationSemanticRole> supportRoles() const;

    bool operator==(const CompanionReactionDefinition&) const = default;
};

struct CompanionReactionSupportSnapshot
{
    CompanionReactionIntent intent = CompanionReactionIntent::affection;
    std::optional<QString> expressionAnimationName;
    std::vector<CompanionAnimationSemanticRole> matchedRoles;
    std::vector<QString> behaviorHintTokens;

    bool isSupported() const { return expressionAnimationName.has_value() || !matchedRoles.empty(); }

    bool operator==(const CompanionReactionSupportSnapshot&) const = default;
    static constexpr auto jsonFields()
    {
        using S = CompanionReactionSupportSnapshot;
        return std::tuple{record::field("intent", &S::intent),
                          record::field("expressionAnimationName", &S::expressionAnimationName),
                          record::field("matchedRoles", &S::matchedRoles),
                          record::field("behaviorHintTokens", &S::behaviorHintTokens)};
    }
};

PLUMORA_JSON_RECORD_EXTERN(CompanionReactionSupportSnapshot);

namespace CompanionReactionCatalog {

const CompanionReactionDefinition& definition(CompanionReactionIntent intent);

// The order every inference walks the intents in; not the declaration order.
inline constexpr std::array<CompanionReactionIntent, 16> orderedIntents = {
    CompanionReactionIntent::heartbreak, CompanionReactionIntent::frustration,
    CompanionReactionIntent::disgusted,  CompanionReactionIntent::tired,
    CompanionReactionIntent::hungry,     CompanionReactionIntent::comfort,
    CompanionReactionIntent::surprise,   CompanionReactionIntent::bored,
    CompanionReactionIntent::shy,        CompanionReactionIntent::cozy,
    CompanionReactionIntent::affection,  CompanionReactionIntent::amused,
    CompanionReactionIntent::groovy,     CompanionReactionIntent::sated,
    CompanionReactionIntent::curiosity,  CompanionReactionIntent::playful};

// The first intent in priority order one of whose chat words is a whole letter-or-number token
// of the lower-cased text, or one of whose phrases occurs in it.
std::optional<CompanionReactionIntent> inferredIntent(const QString& text);
// Every intent, in priority order, one of whose hint tokens occurs anywhere in the lower-cased
// hint with "_" and "-" read as blanks ("petting" contains "pet").
std::vector<CompanionReactionIntent> intentsForBehaviorHint(const QString& hint);
// The manifest's clip for the key; none without a manifest or for an empty name.
std::optional<QString> expressionAnimationName(CompanionPackExpressionKey key,
                                               const std::optional<CompanionExpressionManifest>& expressions);
CompanionReactionSupportSnapshot
supportSnapshot(CompanionReactionIntent intent, const CompanionAnimationSemanticCatalog& semanticCatalog,
                const std::optional<CompanionExpressionManifest>& expressions);
// One snapshot per intent, in priority order.
std::vector<CompanionReactionSupportSnapshot>
allSupportSnapshots(const CompanionAnimationSemanticCatalog& semanticCatalog,
                    const std::optional<CompanionExpressionManifest>& expressions);

} // namespace CompanionReactionCatalog

} // namespace plumora
