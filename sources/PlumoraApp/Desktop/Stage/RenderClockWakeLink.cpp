#include "PlumoraApp/Desktop/Stage/RenderClockWakeLink.h"

#include "PlumoraApp/Companion/CompanionPlaybackModel.h"

namespace plumora {

RenderClockWakeLink::RenderClockWakeLink(const Parts& parts) : m_playback(parts.playback)
{
    m_playback.setRenderClockWake(&parts.wake);
}

RenderClockWakeLink::~RenderClockWakeLink()
{
    m_playback.setRenderClockWake(nullptr);
}

} // namespace plumora
