#pragma once

#include "PlumoraApp/Gags/GagRun.h"

#include <QObject>
#include <QPointF>
#include <QSizeF>
#include <QtQml/qqmlregistration.h>

#include <cstdint>
#include <optional>

namespace plumora {

class Clock;
class CompanionPlaybackModel;
class CompanionSceneModel;
class DesktopChatModel;
class DesktopGagBracket;
class DesktopLocomotionController;
class DesktopStageModel;
class PlumoraDiagnosticsStore;
class RandomSource;
class SpineEventAudioPlayer;

// The phone call: at the left edge of the stage, facing left, the meme companion plays one of its
// call clips once (1 to 20 s) with a dismiss button beside it; a click on the button or on the
// figure hangs up. A developer start may begin anywhere and turns the figure left first.
// Main thread.
class DoruCallSession : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the gags' parts")
    // A call runs: the dismiss button shows.
    Q_PROPERTY(bool calling READ calling NOTIFY callingChanged)

public:
    struct Phase
    {
        enum class Kind { idle, calling };
        Kind kind = Kind::idle;
        // The motion sequence the call claimed the figure with.
        std::uint64_t sequenceID = 0;
        bool operator==(const Phase&) const = default;
    };

    // All outlive the session; `journal` and `eventAudio` may be null.
    struct Parts
    {
        Clock& clock;
        RandomSource& random;
        PlumoraDiagnosticsStore* journal;
        const CompanionSceneModel& scene;
        DesktopStageModel& stage;
        const DesktopChatModel& chat;
        CompanionPlaybackModel& playback;
        DesktopGagBracket& bracket;
        DesktopLocomotionController& locomotion;
        SpineEventAudioPlayer* eventAudio;
    };

    // The left edge: facing left at most this far along the floor.
    static constexpr double leftEdgeProgress = 0.25;
    static constexpr double clipSecondsWithoutScene = 4;
    static constexpr double shortestCall = 1;
    static constexpr double longestCall = 20;
    // The dismiss button: its edge, and its centre as fractions of the figure's frame.
    static constexpr double dismissButtonSize = 30;
    static constexpr double dismissButtonX = 0.7;
    static constexpr double dismissButtonY = 0.28;

    explicit DoruCallSession(const Parts& parts, QObject* parent = nullptr);
    ~DoruCallSession() override;

    const Phase& phase() const { return m_phase; }
    bool calling() const { return m_phase.kind == Phase::Kind::calling; }

    // Asks for a call; a refusal is one "doru_call_skipped" event and changes nothing.
    void begin(bool isDev);
    // Ends a running call at once ("cancelled"); the figure is left to the caller.
    void cancelIfActive();
    // Hangs up at the user's request ("user_dismissed"), handing the figure back.
    Q_INVOKABLE void endFromUserTap();

    // How long the call lasts for a clip of `clipSeconds` (none: no scene to ask).
    static double callSeconds(std::optional<double> clipSeconds);
    // The dismiss button's centre for a figure whose frame starts at `figureOrigin`.
    Q_INVOKABLE QPointF dismissButtonCenter(QPointF figureOrigin, QSizeF figureSize) const;

Q_SIGNALS:
    void callingChanged(bool calling);

private:
    std::optional<QString> skipReason(bool isDev) const;
    bool hasActiveBubbleMessage() const;
    std::optional<QString> resolvedCallClip() const;
    void playCall(const QString& clip, std::uint64_t sequenceID, GagRun::Generation generation);
    void finish(std::uint64_t sequenceID, const QString& reason);
    void setPhase(const Phase& phase);

    Parts m_parts;
    Phase m_phase;
    // Last, so its task is cancelled before the state it touches goes.
    GagRun m_run;
};

} // namespace plumora
