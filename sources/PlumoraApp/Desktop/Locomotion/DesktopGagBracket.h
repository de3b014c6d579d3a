#pragma once

#include <QObject>

#include <cstdint>
#include <functional>

namespace plumora {

class CompanionConversationBeats;
class CompanionSceneModel;
class DesktopSettling;
class DesktopStageModel;
class SpineEventAudioPlayer;

// How a gag takes the desktop figure and gives it back. A gag owns the figure exactly as long
// as the motion sequence it was handed stays current; anything that takes the figure later ends
// that claim, and the gag's own finish then leaves the figure alone. It is the placement's way to
// end every gag before a move. Main thread.
class DesktopGagBracket : public QObject
{
    Q_OBJECT

public:
    // `stage` and `scene` outlive the bracket; `beats` and `eventAudio` may be null.
    struct Parts
    {
        DesktopStageModel& stage;
        const CompanionSceneModel& scene;
        CompanionConversationBeats* beats = nullptr;
        SpineEventAudioPlayer* eventAudio = nullptr;
        DesktopSettling& settling;
    };

    explicit DesktopGagBracket(Parts parts, QObject* parent = nullptr);

    // Takes the figure for a gag: a new motion sequence (returned, for the gag to keep), the
    // figure held where it stands, no gaze toward the pointer, no response animation, and any
    // conversation overlay beat stopped.
    std::uint64_t beginDesktopGagBase();
    // Puts the figure back into idle when the gag ends, only while the companion is on the
    // desktop, `sequenceID` is still current and the figure is neither dragged nor airborne;
    // `thenIfRestored` runs only then.
    void settleDesktopGagIdleIfCurrent(std::uint64_t sequenceID, bool clearPresence,
                                       const std::function<void()>& thenIfRestored = {});
    // Stops every gag at once and every pack event sound; the pose is left to whoever takes the
    // figure next (the glitch alone brings a figure beyond an edge back).
    void cancelActiveDesktopGags();

Q_SIGNALS:
    // The gags' sessions, above this part, end in their order on this (connected directly),
    // before the event sounds are reset.
    void cancellingDesktopGags();

private:
    DesktopStageModel& m_stage;
    const CompanionSceneModel& m_scene;
    CompanionConversationBeats* const m_beats;
    SpineEventAudioPlayer* const m_eventAudio;
    DesktopSettling& m_settling;
};

} // namespace plumora
