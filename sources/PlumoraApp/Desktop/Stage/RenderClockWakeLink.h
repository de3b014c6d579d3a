#pragma once

namespace plumora {

class CompanionPlaybackModel;
class CompanionRenderClockWake;

// Hands the playback model the stage's render clock to wake on a playback change, and takes it
// back when it goes: the hub destroys the link before either part.
class RenderClockWakeLink final
{
public:
    // Both outlive the link.
    struct Parts
    {
        CompanionPlaybackModel& playback;
        CompanionRenderClockWake& wake;
    };

    explicit RenderClockWakeLink(const Parts& parts);
    ~RenderClockWakeLink();
    RenderClockWakeLink(const RenderClockWakeLink&) = delete;
    RenderClockWakeLink& operator=(const RenderClockWakeLink&) = delete;

private:
    CompanionPlaybackModel& m_playback;
};

} // namespace plumora
