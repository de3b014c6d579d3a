#include "PlumoraApp/Rewards/Reveal/RewardRevealOverlayModel.h"

#include "PlumoraApp/Rewards/Reveal/RewardRevealHoldToOpen.h"
#include "PlumoraApp/Rewards/RewardRevealSession.h"

#include <algorithm>

namespace plumora {

namespace {

using Kind = PlumoraRewardRevealContent::Kind;
using Phase = RewardRevealSession::Phase;

// A reveal rebuilt from a stored grant carries neither title nor symbol: the kind gives them.
QString defaultTitle(const PlumoraRewardRevealContent& content)
{
    switch (content.kind) {
    case Kind::questPart:
        return QStringLiteral("A new piece!");
    case Kind::assembly:
        return content.partTarget ? QStringLiteral("All %1 pieces!").arg(*content.partTarget)
                                  : QStringLiteral("All pieces!");
    case Kind::milestoneChest:
        return QStringLiteral("Your ember chest");
    case Kind::duplicateTokens:
        break;
    }
    return QStringLiteral("A spare piece");
}

QString defaultSymbol(Kind kind)
{
    switch (kind) {
    case Kind::questPart:
        return QStringLiteral("puzzlepiece.extension.fill");
    case Kind::assembly:
        return QStringLiteral("checkmark.seal.fill");
    case Kind::milestoneChest:
        return QStringLiteral("shippingbox.fill");
    case Kind::duplicateTokens:
        break;
    }
    return QStringLiteral("sparkles");
}

double share(qint64 parts, qint64 target)
{
    return std::clamp(double(parts) / double(target), 0.0, 1.0);
}

} // namespace

RewardRevealOverlayModel::RewardRevealOverlayModel(Parts parts, QObject* parent)
    : QObject(parent), m_session(parts.session), m_hold(new RewardRevealHoldToOpen(parts.clock, this))
{
    connect(m_hold, &RewardRevealHoldToOpen::started, &m_session, &RewardRevealSession::beginHold);
    connect(m_hold, &RewardRevealHoldToOpen::cancelled, &m_session, &RewardRevealSession::cancelHold);
    connect(m_hold, &RewardRevealHoldToOpen::opened, &m_session, &RewardRevealSession::open);
    connect(&m_session, &RewardRevealSession::phaseChanged, this, &RewardRevealOverlayModel::followSession);
    followSession();
}

RewardRevealOverlayModel::~RewardRevealOverlayModel() = default;

QString RewardRevealOverlayModel::face() const
{
    if (!m_session.content())
        return {};
    switch (m_session.phase()) {
    case Phase::boxReady:
    case Phase::holding:
        return QStringLiteral("box");
    case Phase::revealing:
        return QStringLiteral("reward");
    case Phase::idle:
    case Phase::done:
        break;
    }
    return {};
}

QString RewardRevealOverlayModel::title() const
{
    if (!m_reward)
        return {};
    return m_reward->title.isEmpty() ? defaultTitle(*m_reward) : m_reward->title;
}

QString RewardRevealOverlayModel::symbolName() const
{
    // The accessory's picture needs its pack and colour variation, which a reveal does not name;
    // the symbol stands in for it.
    if (!m_reward)
        return QStringLiteral("sparkles");
    return m_reward->fallbackSymbol.isEmpty() ? defaultSymbol(m_reward->kind) : m_reward->fallbackSymbol;
}

QString RewardRevealOverlayModel::tokenText() const
{
    if (!m_reward || !m_reward->tokenAmount || *m_reward->tokenAmount < 1)
        return {};
    const qint64 tokens = *m_reward->tokenAmount;
    return tokens == 1 ? QStringLiteral("+1 token") : QStringLiteral("+%1 tokens").arg(tokens);
}

bool RewardRevealOverlayModel::hasPartProgress() const
{
    return m_reward && m_reward->partProgressAfter && m_reward->partTarget && *m_reward->partTarget > 0;
}

QString RewardRevealOverlayModel::partProgressText() const
{
    if (!hasPartProgress())
        return {};
    const auto& content = *m_reward;
    return QStringLiteral("%1 / %2 pieces").arg(*content.partProgressAfter).arg(*content.partTarget);
}

double RewardRevealOverlayModel::partProgressBefore() const
{
    if (!hasPartProgress())
        return 0;
    const auto& content = *m_reward;
    return share(content.partProgressBefore.value_or(*content.partProgressAfter), *content.partTarget);
}

double RewardRevealOverlayModel::partProgressAfter() const
{
    if (!hasPartProgress())
        return 0;
    const auto& content = *m_reward;
    return share(*content.partProgressAfter, *content.partTarget);
}

void RewardRevealOverlayModel::dismiss()
{
    m_session.dismiss();
}

void RewardRevealOverlayModel::followSession()
{
    if (m_session.phase() == Phase::revealing)
        m_reward = m_session.content();
    m_hold->setEnabled(face() == QStringLiteral("box"));
    Q_EMIT changed();
}

} // namespace plumora
