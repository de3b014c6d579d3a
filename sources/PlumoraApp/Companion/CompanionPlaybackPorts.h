#pragma once

#include "PlumoraApp/Rendering/SceneValues.h"

#include <QString>

#include <optional>

namespace plumora {

class CompanionPack;

// What applying a playback asks of parts that come later, through the relays their compositions
// join (`CompanionPlaybackRelays.h`): an absent one skips its step (no petting to cancel, no notch
// framing).

// Petting on the desktop (the interaction part).
class CompanionPettingPlayback
{
public:
    virtual ~CompanionPettingPlayback();
    // A petting phase other than idle runs.
    virtual bool pettingInProgress() const = 0;
    // The name belongs to the running petting phase of the selected pack.
    virtual bool isCurrentPackPattingPhaseAnimation(const QString& animationName) const = 0;
    // Ends the petting at once because another playback takes the figure.
    virtual void hardCancelOrbitalPattingForExternalPlayback() = 0;
};

// The notch presentation's framing of a pack (none: no pack).
class NotchFramingTimeScale
{
public:
    virtual ~NotchFramingTimeScale();
    // The time scale of the base track while the companion sits in the notch; 1 is unchanged.
    virtual double notchAnimationTimeScale(const CompanionPack* pack) const = 0;
};

} // namespace plumora
