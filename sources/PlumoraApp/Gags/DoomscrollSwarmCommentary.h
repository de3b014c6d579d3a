#pragma once

#include "PlumoraAppSupport/ClockTimer.h"

#include <QDateTime>
#include <QObject>
#include <QString>

#include <optional>

namespace plumora {

class DesktopStageModel;

// The swarm's line in the figure's bubble. It takes a free bubble only, never another feature's
// line: set at its moment, or once the line there goes while the clones are still in. Shown, it
// extends the interaction hold as every bubble line does, so that the roaming loop's next pass
// (the panel closing, a breather ending) does not clear it as a stale bubble. Main thread.
class DoomscrollSwarmCommentary : public QObject
{
    Q_OBJECT

public:
    // Both outlive this.
    DoomscrollSwarmCommentary(Clock& clock, DesktopStageModel& stage, QObject* parent = nullptr);
    ~DoomscrollSwarmCommentary() override;

    // Shows `line` now or on the first free bubble before `waitUntil`, and keeps it up until
    // `keepUntil`. A line offered earlier is withdrawn first.
    void offer(const QString& line, const QDateTime& waitUntil, const QDateTime& keepUntil);
    // Stops waiting, takes its line down unless another has replaced it, and gives back the part
    // of the interaction hold that only the line asked for.
    void withdraw();

    // The line on show, or shown and since replaced by another feature's.
    const std::optional<QString>& shown() const { return m_shown; }
    bool waiting() const { return m_waiting.has_value(); }

private:
    void bubbleChanged();
    void showIfTheBubbleIsFree();
    void show(const QString& line);

    Clock& m_clock;
    DesktopStageModel& m_stage;
    std::optional<QString> m_waiting;
    QDateTime m_waitUntil;
    QDateTime m_keepUntil;
    std::optional<QString> m_shown;
    // The hold the line extended, and what it was before.
    std::optional<QDateTime> m_heldUntil;
    std::optional<QDateTime> m_holdBefore;
    // The bubble is looked at again on a later turn: whoever cleared it may set a line of its own
    // right after.
    ClockTimer m_lookAgain;
};

} // namespace plumora
