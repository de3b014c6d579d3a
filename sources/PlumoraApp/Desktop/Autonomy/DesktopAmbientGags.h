#pragma once

namespace plumora {

class DesktopAutonomyGates;
class DesktopSpecialEvents;

// The meme companion's ambient gags, which the gags above autonomy own: asked first each time
// roaming picks a special event.
class DesktopAmbientGags
{
public:
    virtual ~DesktopAmbientGags() = default;
    // True when a gag started in place of the special event; the pick is then done. `gates`
    // says whether the user holds autonomy, `specialEvents` fires the siren and the vacuum.
    virtual bool tickAmbientGagScheduler(const DesktopAutonomyGates& gates,
                                         DesktopSpecialEvents& specialEvents) = 0;
};

} // namespace plumora
