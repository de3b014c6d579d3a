#pragma once

#include "PlumoraCore/Models/PlumoraV1MissionCatalog.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace plumora {

// "You got 20🪙 + 1 part": what a claim granted.
QString questChestRewardText(const PlumoraQuestChestReward& granted);

// The day's mystery chest on the quests card: nothing while it cannot be opened, a pulsing gift
// with a tap line once it can, and after a claim that went through a panel naming what the claim
// granted. The open look lasts until the card is shown anew. Main thread.
class DailyQuestChestModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("handed in with the quests card")
    // "none", "unlockable" or "revealed".
    Q_PROPERTY(QString look READ look NOTIFY changed)
    Q_PROPERTY(QString tapLine READ tapLine NOTIFY changed)
    Q_PROPERTY(QString rewardText READ rewardText NOTIFY changed)
    // One swell of the idle pulse; it runs back and forth without end.
    Q_PROPERTY(int pulseMilliseconds READ pulseMilliseconds CONSTANT)

public:
    // What the card knows of the day's chest.
    struct Chest
    {
        bool unlockable = false;
        bool sealedYesterday = false;
        bool operator==(const Chest&) const = default;
    };
    // The claim: what it granted, none when it was refused.
    using Claim = std::function<std::optional<PlumoraQuestChestReward>()>;

    explicit DailyQuestChestModel(Claim claim, QObject* parent = nullptr);

    // The day's chest, none on a day without one.
    void setChest(const std::optional<Chest>& chest);
    // The card came into view: an opened chest shows its look from the presentation again.
    void reset();

    // Claims once: only while unlockable and not yet opened. A refused claim keeps the
    // unlockable look; a later tap tries again.
    Q_INVOKABLE void open();

    QString look() const;
    QString tapLine() const;
    QString rewardText() const;
    int pulseMilliseconds() const { return 1100; }

Q_SIGNALS:
    void changed();

private:
    Claim m_claim;
    std::optional<Chest> m_chest;
    std::optional<PlumoraQuestChestReward> m_granted;
};

} // namespace plumora
