#include "PlumoraApp/Desktop/Interaction/PokeSpamSession.h"

#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Desktop/Interaction/DesktopInteractionController.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionController.h"
#include "PlumoraApp/Desktop/Placement/PlacementModel.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraAppSupport/RandomSource.h"

#include <QPointer>

#include <algorithm>

namespace plumora {

namespace {

QDateTime pokeSecondsAfter(const QDateTime& start, double secondsLater)
{
    return start.addMSecs(qint64(std::llround(secondsLater * 1000)));
}

bool pokeIsBefore(const QDateTime& now, const std::optional<QDateTime>& until)
{
    return until && now < *until;
}

} // namespace

PokeSpamSession::PokeSpamSession(const PokeSpamParts& parts, QObject* parent)
    : QObject(parent), m_owner(parts.owner), m_clock(parts.clock), m_stage(parts.stage), m_scene(parts.scene),
      m_status(parts.status), m_reactions(parts)
{
}

PokeSpamSession::~PokeSpamSession() = default;

bool PokeSpamSession::registerTap()
{
    const QDateTime now = m_clock.now();
    if (m_tier && m_lastTapAt && m_lastTapAt->msecsTo(now) > qint64(calmAfterSeconds * 1000))
        setTier(std::nullopt);
    m_lastTapAt = now;
    m_tapTimes.push_back(now);
    const QDateTime windowStart = pokeSecondsAfter(now, -tapWindowSeconds);
    std::erase_if(m_tapTimes, [&](const QDateTime& at) { return at < windowStart; });

    // The list is kept while a reaction cannot fire, so the next click may fire it.
    if (int(m_tapTimes.size()) < tapsPerReaction || pokeIsBefore(now, m_cooldownUntil) || !reactionGateOpen())
        return false;

    m_tapTimes.clear();
    const Tier next = !m_tier ? Tier::nervous : Tier(std::min(int(*m_tier) + 1, int(Tier::flee)));
    setTier(next);
    fire(next);
    return true;
}

void PokeSpamSession::resetForCompanionSwap()
{
    m_reactions.cancelTravelTask();
    setTier(std::nullopt);
    m_tapTimes.clear();
    m_cooldownUntil.reset();
    m_menuSuppressedUntil.reset();
}

bool PokeSpamSession::reactionGateOpen() const
{
    if (m_scene.activePlacement() != CompanionPlacement::desktop)
        return false;
    if (m_owner.tapParts().placement.placementTransition())
        return false;
    if (m_stage.desktopIsAirborne() || m_stage.desktopIsDragging())
        return false;
    return true;
}

void PokeSpamSession::fire(Tier tier)
{
    m_reactions.cancelTravelTask();
    const QDateTime now = m_clock.now();
    m_menuSuppressedUntil = pokeSecondsAfter(now, menuSuppressionSeconds);
    const DesktopSettledPose pose = m_owner.tapParts().locomotion.desktopSettledPose();

    if (m_owner.desktopReducesMotion()) {
        const QString line = pose == DesktopSettledPose::sleeping ? pick(wakeLines())
                             : pose == DesktopSettledPose::seated ? pick(seatedCommentLines())
                                                                  : pick(lines(tier));
        m_stage.setDesktopPresenceMessage(line);
        m_status.setStatusMessage(m_reactions.status(tier));
        const QDateTime hold = pokeSecondsAfter(now, reducedMotionHoldSeconds);
        const auto& current = m_stage.desktopInteractionHoldUntil();
        m_stage.setDesktopInteractionHoldUntil(current && *current > hold ? *current : hold);
        m_cooldownUntil = pokeSecondsAfter(now, reducedMotionCooldownSeconds);
        return;
    }

    double duration = 0;
    if (pose == DesktopSettledPose::sleeping) {
        setTier(Tier::nervous);
        duration = m_reactions.fireGetUp(pick(wakeLines()),
                                         m_owner.companionName() + QStringLiteral(" got woken up"));
    } else if (pose == DesktopSettledPose::seated && tier == Tier::nervous) {
        duration = m_reactions.fireSeatedComment(pick(seatedCommentLines()));
    } else if (pose == DesktopSettledPose::seated) {
        // While the figure stays seated the annoyance does not pass the warning.
        setTier(Tier::warning);
        duration = m_reactions.fireGetUp(pick(standUpLines()),
                                         m_owner.companionName() + QStringLiteral(" asked for a break"));
    } else {
        const QString line = pick(lines(tier));
        switch (tier) {
        case Tier::nervous:
            duration = m_reactions.fireNervousLaugh(line);
            break;
        case Tier::warning:
            duration = m_reactions.beginRetreat(DesktopTravelPace::walk, false, Tier::warning, line, true);
            break;
        case Tier::angry:
            duration = m_reactions.fireAngry(line);
            break;
        case Tier::flee:
            duration = m_reactions.fireFlee(line);
            break;
        }
    }
    m_cooldownUntil = pokeSecondsAfter(now, duration + cooldownAfterReactionSeconds);
}

void PokeSpamSession::setTier(std::optional<Tier> tier)
{
    if (m_tier == tier)
        return;
    m_tier = tier;
    Q_EMIT tierChanged();
}

QString PokeSpamSession::pick(const QStringList& pool) const
{
    if (pool.isEmpty())
        return {};
    const qsizetype index = qsizetype(m_owner.tapParts().random.uniformInt(0, pool.size() - 1));
    return pool.at(std::clamp<qsizetype>(index, 0, pool.size() - 1));
}

const QStringList& PokeSpamSession::lines(Tier tier)
{
    static const QStringList nervous = {
        QStringLiteral("haha… okay… you really like clicking me, huh?"),
        QStringLiteral("heh, that tickles… sort of…"),
        QStringLiteral("hehe… hi? hello? yes, it's still me…"),
        QStringLiteral("is… is this a game? are we playing a game?"),
        QStringLiteral("wow, someone's got a lot of energy today…"),
        QStringLiteral("I'm, uh… still here! same as the last twelve clicks!"),
    };
    static const QStringList warning = {
        QStringLiteral("hey — maybe stop that now?"),
        QStringLiteral("okaay, I'm just gonna… move over here."),
        QStringLiteral("personal space? ever heard of it? no…?"),
        QStringLiteral("I have feelings, you know. clickable feelings."),
        QStringLiteral("one more and I'm filing a complaint. with someone."),
        QStringLiteral("your finger must be SO tired. take a break. please."),
    };
    static const QStringList angry = {
        QStringLiteral("STOP. POKING. ME."),
        QStringLiteral("seriously?! Cut it out!"),
        QStringLiteral("WHAT. what do you WANT from me?!"),
        QStringLiteral("do I LOOK like a button to you?!"),
        QStringLiteral("I am THIS close to losing it. THIS close."),
        QStringLiteral("that's a warning. that was your warning!"),
    };
    static const QStringList flee = {
        QStringLiteral("that's it — I'm outta here!"),
        QStringLiteral("nope nope nope nope."),
        QStringLiteral("bye. BYE. don't follow me!"),
        QStringLiteral("I don't get paid enough for this!!"),
        QStringLiteral("you'll miss me when I'm gone!!"),
        QStringLiteral("farewell, cruel cursor!!"),
    };
    switch (tier) {
    case Tier::nervous:
        return nervous;
    case Tier::warning:
        return warning;
    case Tier::angry:
        return angry;
    case Tier::flee:
        return flee;
    }
    return nervous;
}

const QStringList& PokeSpamSession::wakeLines()
{
    static const QStringList pool = {
        QStringLiteral("wha—?! I was SLEEPING…"),
        QStringLiteral("huh? …did you need me? I was napping…"),
        QStringLiteral("five more minutes… please…"),
        QStringLiteral("mmh?! is it morning? …it's not morning, is it."),
        QStringLiteral("I was having the BEST dream and you clicked it away…"),
    };
    return pool;
}

const QStringList& PokeSpamSession::seatedCommentLines()
{
    static const QStringList pool = {
        QStringLiteral("um… I'm kind of comfy right now…"),
        QStringLiteral("haha… yes? I'm just sitting here…"),
        QStringLiteral("I just sat down, like, a second ago…"),
        QStringLiteral("can a friend not simply sit in peace?"),
        QStringLiteral("shh… this is my relaxing spot…"),
    };
    return pool;
}

const QStringList& PokeSpamSession::standUpLines()
{
    static const QStringList pool = {
        QStringLiteral("alright, alright — I'm up. happy?"),
        QStringLiteral("okay! I'm getting up… maybe stop that now?"),
        QStringLiteral("fine, FINE, I'm standing. this better be important."),
        QStringLiteral("ugh, and I was so comfortable too…"),
    };
    return pool;
}

} // namespace plumora
