#pragma once

namespace plumora {

// The onboarding's intro before the sign-in, which is offered every accepted tap on the figure
// first: the sleeping companion wakes at the second.
class DesktopPreAuthIntroTaps
{
public:
    virtual ~DesktopPreAuthIntroTaps();
    // True when the tap belonged to the intro and nothing else is to happen with it.
    virtual bool handlePreAuthIntroPrimaryTapIfNeeded() = 0;
};

} // namespace plumora
