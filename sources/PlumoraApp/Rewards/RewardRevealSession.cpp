#include "PlumoraApp/Rewards/RewardRevealSession.h"

#include "PlumoraApp/Rewards/RewardGrantQueue.h"

namespace plumora {

namespace {

PlumoraRewardRevealContent::Kind rebuiltKind(const PlumoraPendingGrant& grant)
{
    using Event = PlumoraPendingGrant::Event;
    using Kind = PlumoraRewardRevealContent::Kind;
    if (grant.event == Event::emberMilestone)
        return Kind::milestoneChest;
    const bool carriesParts = grant.event == Event::missionClaim || grant.event == Event::dailyAllComplete ||
                              grant.event == Event::partPurchaseSpend ||
                              grant.event == Event::friendHelpGrant;
    if (carriesParts && grant.partDelta)
        return grant.partDelta->completesTarget ? Kind::assembly : Kind::questPart;
    return Kind::duplicateTokens;
}

} // namespace

RewardRevealSession::RewardRevealSession(RewardGrantQueue& grants, QObject* parent)
    : QObject(parent), m_grants(grants)
{
}

void RewardRevealSession::present(const PlumoraRewardRevealContent& content)
{
    m_queue.push_back(content);
    if (!m_content)
        showNext();
}

void RewardRevealSession::rebuildPendingReveals()
{
    m_queue.clear();
    for (const PlumoraPendingGrant& grant : m_grants.revealPendingGrants()) {
        // The box in front stays where the person left it.
        if (m_content && m_content->idempotencyKey == grant.idempotencyKey)
            continue;
        m_queue.push_back(
            {.kind = rebuiltKind(grant),
             .tokenAmount = grant.tokenDelta >= 1 ? std::optional<qint64>(grant.tokenDelta) : std::nullopt,
             .idempotencyKey = grant.idempotencyKey});
    }
    if (!m_content)
        showNext();
}

void RewardRevealSession::clear()
{
    m_queue.clear();
    setPhase(Phase::idle, std::nullopt);
}

void RewardRevealSession::beginHold()
{
    if (m_phase == Phase::boxReady)
        setPhase(Phase::holding, m_content);
}

void RewardRevealSession::cancelHold()
{
    if (m_phase == Phase::holding)
        setPhase(Phase::boxReady, m_content);
}

void RewardRevealSession::open()
{
    if ((m_phase != Phase::boxReady && m_phase != Phase::holding) || !m_content)
        return;
    setPhase(Phase::revealing, m_content);
    m_grants.markRevealOpened(m_content->idempotencyKey);
}

void RewardRevealSession::dismiss()
{
    if (m_phase != Phase::revealing)
        return;
    m_content.reset();
    if (m_queue.empty())
        setPhase(Phase::done, std::nullopt);
    else
        showNext();
}

QString RewardRevealSession::phaseText() const
{
    return rawValue(m_phase);
}

void RewardRevealSession::showNext()
{
    if (m_queue.empty())
        return;
    PlumoraRewardRevealContent next = m_queue.front();
    m_queue.pop_front();
    setPhase(Phase::boxReady, std::move(next));
}

void RewardRevealSession::setPhase(Phase phase, std::optional<PlumoraRewardRevealContent> content)
{
    const bool changed = phase != m_phase || content != m_content;
    m_phase = phase;
    m_content = std::move(content);
    if (changed)
        Q_EMIT phaseChanged();
}

} // namespace plumora
