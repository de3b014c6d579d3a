#include "PlumoraApp/Desktop/Stage/RenderClockWakeLink.h"

#include "PlumoraApp/Companion/CompanionPlaybackModel.h"

namespace plumora {

RenderClockWakeLink::RenderClockWakeLink(CompanionPlaybackModel& playback, CompanionRenderClockWake& wake)
    : m_playback(playback)
{
    m_playback.setRenderClockWake(&wake);
}

RenderClockWakeLink::~RenderClockWakeLink()
{
    m_playback.setRenderClockWake(nullptr);
}

} // namespace plumora
