#pragma once

#include "PlumoraAppSupport/ClockTimer.h"

#include <QDateTime>
#include <QPointF>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace plumora {

class AppStatusModel;
class DesktopChatModel;
class DesktopPickupHold;
class DesktopStageModel;
class RandomSource;

// What the companion says while the user holds it up: held still for 6 s it asks to be put
// down, for 16 s it says it is over it (once each per drag), and shaken from side to side (four
// fast reversals within 1.2 s) it says it is dizzy, at most every 8 s. A line goes into the
// presence bubble with a status line, the held figure looks sad, and the bubble clears 6 s
// later unless something replaced it. Main thread.
class PickupCommentarySession
{
public:
    static constexpr double tickSeconds = 0.5;
    static constexpr double askSeconds = 6;
    static constexpr double boredSeconds = 16;
    // Either axis at least this fast (points per second) counts as movement.
    static constexpr double movementSpeed = 90;
    static constexpr double fastHorizontalSpeed = 350;
    static constexpr double reversalWindowSeconds = 1.2;
    static constexpr int reversalsForDizzy = 4;
    static constexpr double dizzyCooldownSeconds = 8;
    static constexpr double interactionHoldSeconds = 2.8;
    static constexpr double bubbleSeconds = 6;
    static constexpr qsizetype lineMaximumLength = 96;

    enum class HangStage { none, asked, bored };

    struct Parts
    {
        Clock& clock;
        DesktopStageModel& stage;
        AppStatusModel& status;
        // The companion's name the status lines begin with.
        const DesktopChatModel& chat;
        // Picks among the fresh lines.
        RandomSource& random;
        // Shows the held sad expression with each line.
        DesktopPickupHold& pickupHold;
    };

    explicit PickupCommentarySession(Parts parts);
    ~PickupCommentarySession();

    void beginDrag();
    void endDrag();
    // Points per second, x to the right.
    void registerDragSample(const QPointF& velocity);

    bool dragActive() const { return m_dragActive; }
    HangStage hangStage() const { return m_hangStage; }
    const std::optional<QString>& lastLine() const { return m_lastLine; }

private:
    void tickHangDetection();
    std::optional<QString> choose(const QStringList& pool);
    void fire(const std::optional<QString>& line, const QString& status);

    Parts m_parts;
    bool m_dragActive = false;
    QDateTime m_lastMovementAt;
    HangStage m_hangStage = HangStage::none;
    int m_lastFastHorizontalSign = 0;
    std::vector<QDateTime> m_reversalTimes;
    std::optional<QDateTime> m_dizzyCooldownUntil;
    std::optional<QString> m_lastLine;
    ClockTimer m_tick;
    ClockTimer m_bubbleClear;
};

} // namespace plumora
