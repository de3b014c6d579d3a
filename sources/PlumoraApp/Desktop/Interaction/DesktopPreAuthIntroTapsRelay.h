#pragma once

#include "PlumoraApp/Desktop/Interaction/DesktopPreAuthIntroTaps.h"
#include "PlumoraAppSupport/JoinedRelay.h"

namespace plumora {

// The onboarding's intro as the figure's controller holds it from its construction on. The
// onboarding is built after the controller and from it: the interaction's composition makes the
// relay first and hands it in, and the onboarding's composition joins its intro for its lifetime
// (Joined). Until it joins, and after it leaves, every tap goes its usual way. Main thread.
class DesktopPreAuthIntroTapsRelay final : public DesktopPreAuthIntroTaps,
                                           public JoinedRelay<DesktopPreAuthIntroTaps>
{
public:
    bool handlePreAuthIntroPrimaryTapIfNeeded() override;
};

} // namespace plumora
