#pragma once

#include "PlumoraApp/Desktop/Interaction/PokeSpamReactions.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace plumora {

// Counts clicks on the desktop figure and, when they come fast, makes the companion react with
// growing annoyance (PokeSpamReactions): a nervous laugh, walking off a little, anger, then
// running to the far edge. A sleeping companion wakes instead and a seated one comments or gets
// up. Each reaction opens a cool-down during which clicks are only counted, and for a while keeps
// the click from opening the action menu. Owned by the interaction controller, whose ports it
// reaches through. Main thread.
class PokeSpamSession : public QObject
{
    Q_OBJECT
    // The annoyance reached so far (0 calm, 1 nervous to 4 flee).
    Q_PROPERTY(int tier READ tierValue NOTIFY tierChanged)

public:
    using Tier = PokeSpamTier;

    static constexpr double tapWindowSeconds = 2.5;
    static constexpr int tapsPerReaction = 5;
    static constexpr double calmAfterSeconds = 75;
    static constexpr double menuSuppressionSeconds = 3;
    static constexpr double cooldownAfterReactionSeconds = 1.5;
    static constexpr double reducedMotionHoldSeconds = 1.2;
    static constexpr double reducedMotionCooldownSeconds = 4.5;

    explicit PokeSpamSession(const PokeSpamParts& parts, QObject* parent = nullptr);
    ~PokeSpamSession() override;

    // Counts one click; true when a reaction fired.
    bool registerTap();
    // Forgets everything of the current companion (not when it was last clicked).
    void resetForCompanionSwap();

    const std::optional<Tier>& tier() const { return m_tier; }
    int tierValue() const { return m_tier ? int(*m_tier) : 0; }
    // What a reaction makes the companion do, and the walk-away or run-off under way.
    PokeSpamReactions& reactions() { return m_reactions; }
    const std::optional<QDateTime>& menuSuppressedUntil() const { return m_menuSuppressedUntil; }
    const std::optional<QDateTime>& cooldownUntil() const { return m_cooldownUntil; }

    // The bubble lines, by tier and for a sleeping, a seated and a rising companion.
    static const QStringList& lines(Tier tier);
    static const QStringList& wakeLines();
    static const QStringList& seatedCommentLines();
    static const QStringList& standUpLines();

Q_SIGNALS:
    void tierChanged();

private:
    bool reactionGateOpen() const;
    void fire(Tier tier);
    void setTier(std::optional<Tier> tier);
    QString pick(const QStringList& pool) const;

    DesktopInteractionController& m_owner;
    Clock& m_clock;
    DesktopStageModel& m_stage;
    CompanionSceneModel& m_scene;
    AppStatusModel& m_status;

    std::optional<Tier> m_tier;
    std::vector<QDateTime> m_tapTimes;
    std::optional<QDateTime> m_lastTapAt;
    std::optional<QDateTime> m_cooldownUntil;
    std::optional<QDateTime> m_menuSuppressedUntil;
    PokeSpamReactions m_reactions;
};

} // namespace plumora
