#pragma once

#include "PlumoraApp/Companion/CompanionPlaybackRelays.h"

namespace plumora {

class CompanionPlaybackModel;

// The notch's time scale from each pack's framing (its built-in row under its manifest's
// notch framing), which the playback model asks while the link lives (it joins the model's
// relay); the playback model outlives the link.
class NotchFramingTimeScaleLink final : public NotchFramingTimeScale
{
public:
    explicit NotchFramingTimeScaleLink(CompanionPlaybackModel& playback);
    NotchFramingTimeScaleLink(const NotchFramingTimeScaleLink&) = delete;
    NotchFramingTimeScaleLink& operator=(const NotchFramingTimeScaleLink&) = delete;

    double notchAnimationTimeScale(const CompanionPack* pack) const override;

private:
    const NotchFramingTimeScaleRelay::Joined m_joined;
};

} // namespace plumora
