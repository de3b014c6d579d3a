#pragma once

#include <QPointF>
#include <QSizeF>

#include <optional>

namespace plumora {

class Clock;
class CompanionSceneModel;
class DesktopChatModel;
class DesktopLocomotionController;
class DesktopOrbitalPatting;
class DesktopOverlayPlacement;
class DesktopStageModel;
class SpeechCaptureSession;

// While the radial action menu is open, the companion looks at the pointer: each cursor sample
// gives one of nine gaze poses; a pose seen unchanged for 0.12 s plays and holds autonomy for
// 2.6 s. In any other situation every sample clears the gaze. Only a played pose changes
// anything visible. Main thread.
class DesktopCursorAttention
{
public:
    struct Parts
    {
        Clock& clock;
        DesktopStageModel& stage;
        const CompanionSceneModel& scene;
        const DesktopChatModel& chat;
        DesktopLocomotionController& locomotion;
        const DesktopOverlayPlacement& overlay;
        // May be null: nobody listens, nobody pets.
        const SpeechCaptureSession* listening = nullptr;
        const DesktopOrbitalPatting* patting = nullptr;
    };

    explicit DesktopCursorAttention(Parts parts) : m_parts(parts) {}

    // One cursor sample: the pointer on the stage (none when there is no usable pointer), the
    // stage's and the figure's sizes.
    void updateDesktopCursorAttention(std::optional<QPointF> stagePoint, QSizeF stageSize, QSizeF avatarSize);

private:
    bool eligible(const std::optional<QPointF>& stagePoint) const;
    bool oneShotIdlePlaying() const;

    Parts m_parts;
};

} // namespace plumora
