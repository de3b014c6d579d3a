#pragma once

#include "PlumoraCore/Models/PlumoraRewardRevealContent.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <deque>
#include <optional>

namespace plumora {

class RewardGrantQueue;

// The queue of reward reveals and where the one in front stands: a closed box ready, the box
// held, its reward revealed, and done once the last has been dismissed; idle with nothing to
// show. Opening a box marks its grant's reveal as opened, so it is not shown again. Main thread.
class RewardRevealSession : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("handed in by the app model")
    // "boxReady", "holding", "revealing", "idle" or "done".
    Q_PROPERTY(QString phase READ phaseText NOTIFY phaseChanged)

public:
    enum class Phase { boxReady, holding, revealing, idle, done };

    explicit RewardRevealSession(RewardGrantQueue& grants, QObject* parent = nullptr);

    Phase phase() const { return m_phase; }
    // The reward of the box in front; none while idle or done.
    const std::optional<PlumoraRewardRevealContent>& content() const { return m_content; }
    // Reveals waiting behind the one in front.
    const std::deque<PlumoraRewardRevealContent>& queued() const { return m_queue; }

    // Queues one reveal; shown at once when nothing is.
    void present(const PlumoraRewardRevealContent& content);
    // Replaces the queue with one reveal per grant still waiting for its reveal.
    void rebuildPendingReveals();
    // Nothing queued, nothing shown.
    void clear();

    // The person's steps: hold the box, let go to open it, dismiss the reward.
    void beginHold();
    void cancelHold();
    void open();
    void dismiss();

    QString phaseText() const;

Q_SIGNALS:
    void phaseChanged();

private:
    void showNext();
    void setPhase(Phase phase, std::optional<PlumoraRewardRevealContent> content);

    RewardGrantQueue& m_grants;
    Phase m_phase = Phase::idle;
    std::optional<PlumoraRewardRevealContent> m_content;
    std::deque<PlumoraRewardRevealContent> m_queue;
};

PLUMORA_JSON_TEXT_ENUM(RewardRevealSession::Phase, {RewardRevealSession::Phase::boxReady, "boxReady"},
                       {RewardRevealSession::Phase::holding, "holding"},
                       {RewardRevealSession::Phase::revealing, "revealing"},
                       {RewardRevealSession::Phase::idle, "idle"}, {RewardRevealSession::Phase::done, "done"})

} // namespace plumora
