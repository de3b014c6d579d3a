#pragma once

#include "PlumoraApp/Rendering/Clock/RenderClockStage.h"

namespace plumora::testing {

// A stage whose liveness and deep rest a test sets; by default it rests and keeps its heartbeat.
struct RenderClockTestStage final : RenderClockStage
{
    bool live = false;
    bool restsDeeply = false;
    bool needsLiveLayout() const override { return live; }
    bool mayRestDeeply() const override { return restsDeeply; }
};

} // namespace plumora::testing
