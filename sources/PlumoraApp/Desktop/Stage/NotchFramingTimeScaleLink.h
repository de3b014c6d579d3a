#pragma once

#include "PlumoraApp/Companion/CompanionPlaybackPorts.h"

namespace plumora {

class CompanionPlaybackModel;

// The notch's time scale from each pack's framing (its built-in row under its manifest's
// notch framing), handed to the playback model while the link lives; the hub destroys the link
// before the playback model.
class NotchFramingTimeScaleLink final : public NotchFramingTimeScale
{
public:
    explicit NotchFramingTimeScaleLink(CompanionPlaybackModel& playback);
    ~NotchFramingTimeScaleLink() override;
    NotchFramingTimeScaleLink(const NotchFramingTimeScaleLink&) = delete;
    NotchFramingTimeScaleLink& operator=(const NotchFramingTimeScaleLink&) = delete;

    double notchAnimationTimeScale(const CompanionPack* pack) const override;

private:
    CompanionPlaybackModel& m_playback;
};

} // namespace plumora
