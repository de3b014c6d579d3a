#include "PlumoraCompanionKit/Semantics/CompanionReactionCatalog.h"

#include "PlumoraAppSupport/JsonRecord.h"

#include <QSet>

#include <algorithm>

namespace plumora {

std::vector<CompanionAnimationSemanticRole> CompanionReactionDefinition::supportRoles() const
{
    std::vector<CompanionAnimationSemanticRole> roles;
    for (const auto* groups : {&preferredBaseRoleGroups, &preferredTrack1RoleGroups,
                               &preferredTrack2RoleGroups, &preferredTrack3RoleGroups, &directRoleGroups})
        for (const auto& group : *groups)
            for (auto role : group)
                if (std::find(roles.begin(), roles.end(), role) == roles.end())
                    roles.push_back(role);
    return roles;
}

PLUMORA_JSON_RECORD_INSTANTIATE(CompanionReactionSupportSnapshot);

namespace CompanionReactionCatalog {

namespace {

// Maximal runs of letters and numbers (any script), read by code point, so a letter outside
// the basic plane is not split into halves.
QSet<QString> chatTextTokens(const QString& lowered)
{
    QSet<QString> tokens;
    QString current;
    const auto flush = [&] {
        if (!current.isEmpty())
            tokens.insert(current);
        current.clear();
    };
    for (qsizetype i = 0; i < lowered.size();) {
        char32_t codePoint = lowered[i].unicode();
        qsizetype length = 1;
        if (QChar::isHighSurrogate(codePoint) && i + 1 < lowered.size() && lowered[i + 1].isLowSurrogate()) {
            codePoint = QChar::surrogateToUcs4(lowered[i], lowered[i + 1]);
            length = 2;
        }
        if (QChar::isLetterOrNumber(codePoint))
            current.append(QStringView(lowered).mid(i, length));
        else
            flush();
        i += length;
    }
    flush();
    return tokens;
}

} // namespace

std::optional<CompanionReactionIntent> inferredIntent(const QString& text)
{
    const QString lowered = text.toLower();
    const QSet<QString> tokens = chatTextTokens(lowered);
    for (auto intent : orderedIntents) {
        const auto& d = definition(intent);
        if (!tokens.isEmpty() && std::any_of(d.chatWords.begin(), d.chatWords.end(),
                                             [&](const QString& w) { return tokens.contains(w); }))
            return intent;
        if (std::any_of(d.chatPhrases.begin(), d.chatPhrases.end(),
                        [&](const QString& phrase) { return lowered.contains(phrase); }))
            return intent;
    }
    return std::nullopt;
}

std::vector<CompanionReactionIntent> intentsForBehaviorHint(const QString& hint)
{
    const QString normalized = hint.toLower().replace(u'_', u' ').replace(u'-', u' ');
    std::vector<CompanionReactionIntent> intents;
    if (normalized.isEmpty())
        return intents;
    for (auto intent : orderedIntents) {
        const auto& tokens = definition(intent).behaviorHintTokens;
        if (std::any_of(tokens.begin(), tokens.end(),
                        [&](const QString& t) { return normalized.contains(t); }))
            intents.push_back(intent);
    }
    return intents;
}

std::optional<QString> expressionAnimationName(CompanionPackExpressionKey key,
                                               const std::optional<CompanionExpressionManifest>& expressions)
{
    if (!expressions)
        return std::nullopt;
    return expressions->animation(key);
}

CompanionReactionSupportSnapshot
supportSnapshot(CompanionReactionIntent intent, const CompanionAnimationSemanticCatalog& semanticCatalog,
                const std::optional<CompanionExpressionManifest>& expressions)
{
    const auto& d = definition(intent);
    CompanionAnimationSemanticRoleSet present;
    for (const auto& entry : semanticCatalog.entries)
        for (auto role : entry.roles)
            present.insert(role);
    CompanionReactionSupportSnapshot snapshot;
    snapshot.intent = intent;
    for (auto role : d.supportRoles())
        if (present.contains(role))
            snapshot.matchedRoles.push_back(role);
    if (d.packExpression)
        snapshot.expressionAnimationName = expressionAnimationName(*d.packExpression, expressions);
    snapshot.behaviorHintTokens = d.behaviorHintTokens;
    return snapshot;
}

std::vector<CompanionReactionSupportSnapshot>
allSupportSnapshots(const CompanionAnimationSemanticCatalog& semanticCatalog,
                    const std::optional<CompanionExpressionManifest>& expressions)
{
    std::vector<CompanionReactionSupportSnapshot> snapshots;
    for (auto intent : orderedIntents)
        snapshots.push_back(supportSnapshot(intent, semanticCatalog, expressions));
    return snapshots;
}

} // namespace CompanionReactionCatalog

} // namespace plumora
