#pragma once

namespace plumora {

// The stage a render clock drives, as its heartbeat asks it.
class RenderClockStage
{
public:
    virtual ~RenderClockStage();
    // The stage needs per-frame layout now.
    virtual bool needsLiveLayout() const = 0;
    // Asked at a heartbeat that finds the stage at rest: true stops the heartbeat until wake().
    virtual bool mayRestDeeply() const = 0;
};

} // namespace plumora
