#include "PlumoraApp/Menu/Pages/Quests/DailyQuestChestModel.h"

namespace plumora {

QString questChestRewardText(const PlumoraQuestChestReward& granted)
{
    QString text = QStringLiteral("You got %1").arg(granted.tokens) + QString::fromUtf8("\U0001FA99");
    if (granted.parts >= 1)
        text += QStringLiteral(" + %1 part%2")
                    .arg(granted.parts)
                    .arg(granted.parts == 1 ? QString() : QStringLiteral("s"));
    return text;
}

DailyQuestChestModel::DailyQuestChestModel(Claim claim, QObject* parent)
    : QObject(parent), m_claim(std::move(claim))
{
}

void DailyQuestChestModel::setChest(const std::optional<Chest>& chest)
{
    if (chest == m_chest)
        return;
    m_chest = chest;
    Q_EMIT changed();
}

void DailyQuestChestModel::reset()
{
    if (!m_granted)
        return;
    m_granted.reset();
    Q_EMIT changed();
}

void DailyQuestChestModel::open()
{
    if (m_granted || !m_chest || !m_chest->unlockable)
        return;
    // The claim runs inside the tap, and may change the chest it was asked for.
    const std::optional<PlumoraQuestChestReward> granted = m_claim();
    if (!granted)
        return;
    m_granted = granted;
    Q_EMIT changed();
}

QString DailyQuestChestModel::look() const
{
    if (m_granted)
        return QStringLiteral("revealed");
    if (m_chest && m_chest->unlockable)
        return QStringLiteral("unlockable");
    return QStringLiteral("none");
}

QString DailyQuestChestModel::tapLine() const
{
    if (m_chest && m_chest->sealedYesterday)
        return QStringLiteral("You unlocked yesterday\u2019s chest! Tap to open.");
    return QStringLiteral("A mystery chest! Tap to open.");
}

QString DailyQuestChestModel::rewardText() const
{
    return m_granted ? questChestRewardText(*m_granted) : QString();
}

} // namespace plumora
