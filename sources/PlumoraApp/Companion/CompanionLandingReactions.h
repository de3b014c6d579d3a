#pragma once

#include "PlumoraApp/Companion/CompanionAnimationServices.h"
#include "PlumoraCore/Stage/DesktopLandingResponseContext.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace plumora {

class AccessibilitySettings;
class CompanionReactionPlaybacks;

// What the figure plays when it lands after a drop, a throw, a hard landing or a fall from the
// notch (one of the pack's pickup reactions weighted by how rough the landing was, else a
// whole-figure reaction that suits it, else one of the pack's idles and expressions), and the
// sad expression it shows while it hangs from the pointer. Main thread.
class CompanionLandingReactions : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("handed in by the app model")

public:
    // How long the held sad expression stays over the figure.
    static constexpr double heldSadSeconds = 3.0;

    // `accessibility` (may be null: motion is not reduced) outlives the part.
    CompanionLandingReactions(CompanionAnimationServices services,
                              const CompanionReactionPlaybacks& reactions,
                              const AccessibilitySettings* accessibility, QObject* parent = nullptr);

    // Always a playback; its clip is absent only when the pack offers nothing at all.
    CompanionAnimationPlayback landingReactionPlayback(CompanionLandingReactionContext context) const;
    // One of the pack's idles (looping) or expressions (once), weighted by the landing.
    std::optional<CompanionAnimationPlayback>
    genericPackPickupLandingPlayback(CompanionLandingReactionContext context) const;
    // While the figure is dragged (and motion is not reduced), lays the pack's sad expression
    // over what it plays, and takes it off again after three seconds unless the drag ended, a
    // new drag began or a later hold replaced this one.
    void playHeldPickupSadReactionIfAvailable();

private:
    std::optional<CompanionAnimationPlayback>
    resolvedLandingReactionPlayback(CompanionLandingReactionContext context) const;
    std::optional<CompanionAnimationPlayback>
    landingReactionPlaybackCandidate(const std::optional<CompanionAnimationPlayback>& playback,
                                     const CompanionAnimationSemanticRoleSet& excluded) const;
    bool isFriendEmojiFeatureAnimationName(const std::optional<QString>& name) const;
    bool isUsablePickupReaction(const QString& name) const;
    // Puts the base track back without the overlay; the base keeps running.
    void removeHeldSadOverlay(const QDateTime& holdUntil, std::uint64_t dragEpoch);

    CompanionAnimationServices m_services;
    const CompanionReactionPlaybacks& m_reactions;
    const AccessibilitySettings* m_accessibility;
};

} // namespace plumora
