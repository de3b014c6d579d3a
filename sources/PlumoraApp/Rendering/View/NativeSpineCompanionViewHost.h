#pragma once

#include <memory>

namespace plumora {

class Clock;
class CompanionPack;
class NativeSpineCompanionView;
class NativeSpineScene;
class SpineEventAudioPlayer;

// What a companion view asks of the application: which scene is the desktop companion, where the
// desktop hit test finds its live mask, and who plays the companion's event sounds. The model
// part that owns the desktop companion implements it; until that exists the app hands in a
// fixed one (NativeSpineCompanionStage). Main thread.
class NativeSpineCompanionViewHost
{
public:
    virtual ~NativeSpineCompanionViewHost() = default;

    // The scene shown as the desktop companion; only a view showing this very scene registers
    // for the hit test and plays event sounds.
    virtual std::shared_ptr<NativeSpineScene> companionScene() const = 0;
    // The view whose live hit mask the desktop hit test reads (held weakly; null when none).
    virtual NativeSpineCompanionView* desktopCompanionMaskRenderView() const = 0;
    virtual void setDesktopCompanionMaskRenderView(NativeSpineCompanionView* view) = 0;
    // The event sound player; null when the app has none.
    virtual SpineEventAudioPlayer* spineEventAudio() const = 0;
    // The pack whose sounds the events name; null when none is selected.
    virtual const CompanionPack* selectedPack() const = 0;
    // The clock a view's own playback clock runs on.
    virtual Clock* clock() const = 0;
    // The desktop companion's own view handed a frame of it to the scene graph.
    virtual void desktopCompanionFrameDrawn() = 0;
};

} // namespace plumora
