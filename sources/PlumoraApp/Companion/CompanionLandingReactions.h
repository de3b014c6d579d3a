#pragma once

#include "PlumoraApp/Companion/CompanionAnimationServices.h"
#include "PlumoraApp/Companion/CompanionLandingChoices.h"
#include "PlumoraCore/Stage/DesktopLandingResponseContext.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace plumora {

class CompanionReactionPlaybacks;

// What the figure plays when it lands after a drop, a throw, a hard landing or a fall from the
// notch (one of the pack's pickup reactions weighted by how rough the landing was, else a
// whole-figure reaction that suits it, else one of the pack's idles and expressions), and the
// hard landing's emote and clips. Main thread.
class CompanionLandingReactions : public QObject, public CompanionLandingChoices
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("handed in by the app model")

public:
    CompanionLandingReactions(CompanionAnimationServices services,
                              const CompanionReactionPlaybacks& reactions, QObject* parent = nullptr);

    // Always a playback; its clip is absent only when the pack offers nothing at all.
    CompanionAnimationPlayback
    landingReactionPlayback(CompanionLandingReactionContext context) const override;
    // One of the pack's idles (looping) or expressions (once), weighted by the landing.
    std::optional<CompanionAnimationPlayback>
    genericPackPickupLandingPlayback(CompanionLandingReactionContext context) const;

    // The hard landing's emote and clips (CompanionLandingReactions+HardLanding.cpp).
    QString hardLandingReactionEmote() const override;
    std::optional<QString> fullBodyUpsetAnimationName(bool excludingFallbackRoles) const override;
    std::optional<QString> pickupImpactAnimationName() const override;
    std::optional<QString> fullBodyIdleAnimationName() const override;
    std::optional<QString> runtimeAnimationName(const QString& role) const override;

private:
    std::optional<CompanionAnimationPlayback>
    resolvedLandingReactionPlayback(CompanionLandingReactionContext context) const;
    std::optional<CompanionAnimationPlayback>
    landingReactionPlaybackCandidate(const std::optional<CompanionAnimationPlayback>& playback,
                                     const CompanionAnimationSemanticRoleSet& excluded) const;
    bool isFriendEmojiFeatureAnimationName(const std::optional<QString>& name) const;
    bool isUsablePickupReaction(const QString& name) const;

    CompanionAnimationServices m_services;
    const CompanionReactionPlaybacks& m_reactions;
};

} // namespace plumora
