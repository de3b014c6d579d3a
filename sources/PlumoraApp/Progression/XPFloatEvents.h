#pragma once

#include "PlumoraAppSupport/Clock.h"
#include "PlumoraCore/Models/PlumoraV1XPContract.h"

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <vector>

namespace plumora {

class RandomSource;

// The XP gains and level-ups floating over the companion. Each event stays for its own
// lifetime on the clock and then leaves; the views read the events being shown.
class XPFloatEvents : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by the progression")
    // The XP gains being shown, oldest first: maps with "id", "amount", "companionID",
    // "spawnedAt" (seconds since 2001, the render clock's base) and "horizontalJitter".
    Q_PROPERTY(QVariantList xpGainEvents READ xpGainEventsForViews NOTIFY xpGainEventsChanged)
    // The level-ups being shown, oldest first: maps with "id", "companionID", "newLevel" and
    // "spawnedAt".
    Q_PROPERTY(QVariantList levelUpEvents READ levelUpEventsForViews NOTIFY levelUpEventsChanged)

public:
    static constexpr Duration xpGainEventLifetime = std::chrono::milliseconds(3500);
    static constexpr Duration levelUpEventLifetime = std::chrono::seconds(4);

    struct Parts
    {
        Clock& clock;
        // The label's sideways jitter.
        RandomSource& random;
    };

    explicit XPFloatEvents(Parts parts, QObject* parent = nullptr);

    // Shows `amount` XP gained by the companion; nothing below 1.
    void recordXPGain(qint64 amount, const QString& companionID);
    void recordLevelUp(qint64 newLevel, const QString& companionID);

    const std::vector<PlumoraXPGainEvent>& xpGainEvents() const { return m_xpGainEvents; }
    const std::vector<PlumoraLevelUpEvent>& levelUpEvents() const { return m_levelUpEvents; }
    QVariantList xpGainEventsForViews() const;
    QVariantList levelUpEventsForViews() const;

Q_SIGNALS:
    void xpGainEventsChanged();
    void levelUpEventsChanged();

private:
    Clock& m_clock;
    RandomSource& m_random;
    std::vector<PlumoraXPGainEvent> m_xpGainEvents;
    std::vector<PlumoraLevelUpEvent> m_levelUpEvents;
};

} // namespace plumora
