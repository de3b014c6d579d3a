#pragma once

#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyPorts.h"
#include "PlumoraAppSupport/JoinedRelay.h"

namespace plumora {

// The chat turn's thinking mark as autonomy's activities hold it from their construction on. The
// turn is built after autonomy: autonomy's composition makes the relay first and hands it in,
// and the interaction's composition joins the turn's thinking for its lifetime (Joined). Until it
// joins, and after it leaves, no reply ever thinks. Main thread.
class DesktopReplyThinkingRelay final : public DesktopReplyThinking, public JoinedRelay<DesktopReplyThinking>
{
public:
    bool thinkingAnimationStarted() const override;
};

} // namespace plumora
