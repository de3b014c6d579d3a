#pragma once

// Doubles of the parts around the companion's animation parts, each a plain recorder with the
// state a test sets.

#include "PlumoraApp/Companion/CompanionAnimationPorts.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraAppSupport/RandomSource.h"

#include <deque>

#include <map>
#include <vector>

namespace plumora::testing {

// Draws the queued units first, then from a seed: a test scripts only the draws it pins.
class QueuedRandomSource final : public RandomSource
{
public:
    explicit QueuedRandomSource(std::uint64_t seed) : m_seeded(seed) {}
    void queue(std::initializer_list<double> units) { m_units.insert(m_units.end(), units); }
    std::size_t pending() const { return m_units.size(); }
    double nextUnit() override
    {
        if (m_units.empty())
            return m_seeded.nextUnit();
        const double unit = m_units.front();
        m_units.pop_front();
        return unit;
    }

private:
    std::deque<double> m_units;
    SeededRandomSource m_seeded;
};

class FakeDesktopFigure final : public CompanionDesktopFigure
{
public:
    bool isPresent() const override { return true; }
    bool isDragging() const override { return dragging; }
    bool isAirborne() const override { return airborne; }
    bool isWalking() const override { return walking; }
    bool isTurning() const override { return turning; }
    bool hasMotionSegment() const override { return motionSegment; }
    bool isOnstage() const override { return onstage; }
    bool browserAllowsOverlay() const override { return browserAllows; }
    std::optional<QString> activePerchPlatformID() const override { return perchPlatformID; }
    std::optional<QDateTime> responseAnimationExpiresAt() const override { return responseExpiresAt; }
    void setResponseAnimationExpiresAt(const std::optional<QDateTime>& at) override
    {
        responseExpiresAt = at;
    }
    std::optional<QDateTime> interactionHoldUntil() const override { return heldUntil; }
    void setInteractionHoldUntil(const QDateTime& until) override { heldUntil = until; }
    void setPresenceMessage(const std::optional<QString>& message) override { presenceMessage = message; }
    void clearCursorAttention() override { ++cursorAttentionClears; }
    std::uint64_t motionSequenceID() const override { return sequenceID; }
    std::uint64_t beginMotionSequence() override { return ++sequenceID; }
    void holdDesktopPosition() override { ++positionHolds; }
    void restoreDesktopIdlePose(bool clearPresence, bool preferFullBody) override
    {
        idleRestores.push_back({clearPresence, preferFullBody});
    }
    bool canContinueAutonomousDesktopRoutine(std::uint64_t routine, bool, bool) const override
    {
        return routine == sequenceID && !blocked;
    }

    bool dragging = false, airborne = false, walking = false, turning = false, motionSegment = false;
    bool onstage = true, browserAllows = true, blocked = false;
    std::optional<QString> perchPlatformID;
    std::optional<QDateTime> responseExpiresAt;
    std::optional<QDateTime> heldUntil;
    std::optional<QString> presenceMessage;
    int cursorAttentionClears = 0;
    int positionHolds = 0;
    std::uint64_t sequenceID = 7;
    std::vector<std::pair<bool, bool>> idleRestores;
};

class FakeAutonomyContext final : public CompanionAutonomyContext
{
public:
    CompanionContextCategory currentContextCategory() const override { return category; }
    std::optional<QDateTime> currentContextStartedAt() const override { return startedAt; }
    double energyDeficit() const override { return deficit; }
    std::optional<std::uint64_t> creatorActivitySequenceID() const override { return creatorActivity; }

    CompanionContextCategory category = CompanionContextCategory::unknown;
    std::optional<QDateTime> startedAt;
    double deficit = 30;
    std::optional<std::uint64_t> creatorActivity;
};

class FakeSpeechActivity final : public CompanionSpeechActivity
{
public:
    QString activeSpeechMouthAnimationName() const override { return mouth; }
    std::optional<CompanionSpeechSurface> activeSpeechSurface() const override { return surface; }
    bool startSilentConversationLipSync(const QString& text, const CompanionAnimationPlayback& fallbackBase,
                                        CompanionSpeechSurface on) override
    {
        lipSyncs.push_back({text, fallbackBase});
        if (hasMouths)
            surface = on;
        return hasMouths;
    }
    void endSilentConversationSpeechIfActive() override { ++silentSpeechEnds; }

    QString mouth;
    std::optional<CompanionSpeechSurface> surface;
    bool hasMouths = false;
    std::vector<std::pair<QString, CompanionAnimationPlayback>> lipSyncs;
    int silentSpeechEnds = 0;
};

class FakeContextualMoments final : public CompanionContextualMoments
{
public:
    std::optional<CompanionAnimationPlayback>
    contextualDesktopMomentPlayback(CompanionContextCategory) override
    {
        return music;
    }

    std::optional<CompanionAnimationPlayback> music;
};

} // namespace plumora::testing
