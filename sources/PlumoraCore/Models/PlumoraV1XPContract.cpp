#include "PlumoraCore/Models/PlumoraV1XPContract.h"

#include "PlumoraAppSupport/RandomSource.h"

#include <cmath>

namespace plumora {

namespace PlumoraV1XPContract {

std::optional<double> thrivingMultiplier(qint64 care)
{
    if (care >= 70)
        return 1.5;
    if (care >= 40)
        return 1.0;
    return std::nullopt;
}

double streakMultiplier(qint64 streakCount)
{
    if (streakCount >= 30)
        return 1.3;
    if (streakCount >= 7)
        return 1.2;
    if (streakCount >= 3)
        return 1.1;
    return 1.0;
}

qint64 resolvedXP(qint64 baseXP, const std::map<PlumoraXPFlatBonusKind, qint64>& flatBonuses,
                  const std::map<PlumoraXPMultiplierKind, double>& multipliers)
{
    qint64 sum = baseXP;
    for (const PlumoraXPFlatBonusKind kind : flatBonusOrder) {
        const auto found = flatBonuses.find(kind);
        if (found != flatBonuses.end() && found->second > 0)
            sum += found->second;
    }
    double product = static_cast<double>(sum);
    for (const PlumoraXPMultiplierKind kind : multiplierOrder) {
        const auto found = multipliers.find(kind);
        if (found != multipliers.end())
            product *= found->second >= 0 ? found->second : 0.0;
    }
    const double rounded = std::round(product);
    return rounded > 0 ? static_cast<qint64>(rounded) : 0;
}

std::optional<qint64> directInteractionXP(PlumoraCareAction action)
{
    switch (action) {
    case PlumoraCareAction::feedSnack:
        return 1;
    case PlumoraCareAction::feedLightMeal:
        return 2;
    case PlumoraCareAction::feedFullMeal:
        return 3;
    case PlumoraCareAction::meaningfulChat:
    case PlumoraCareAction::patCompanion:
        return 1;
    case PlumoraCareAction::completeDailyMission:
    case PlumoraCareAction::completeAllDailyMissionsBonus:
        return std::nullopt;
    case PlumoraCareAction::equipNewAccessory:
        return 3;
    case PlumoraCareAction::sendGiftToFriend:
    case PlumoraCareAction::equipNewNook:
    case PlumoraCareAction::voiceConversationSession:
        return 1;
    }
    return std::nullopt;
}

} // namespace PlumoraV1XPContract

PlumoraXPGainEvent PlumoraXPGainEvent::make(qint64 amount, const QString& companionID,
                                            const QDateTime& spawnedAt, RandomSource& random)
{
    constexpr double kJitterPoints = 18.0;
    // The draw is half-open, so +18 itself never comes up; no label shift can tell.
    const double unit = random.nextUnit();
    return {.id = QUuid::createUuid(),
            .amount = amount,
            .companionID = companionID,
            .spawnedAt = spawnedAt,
            .horizontalJitter = -kJitterPoints + 2 * kJitterPoints * unit};
}

PlumoraLevelUpEvent PlumoraLevelUpEvent::make(const QString& companionID, qint64 newLevel,
                                              const QDateTime& spawnedAt)
{
    return {
        .id = QUuid::createUuid(), .companionID = companionID, .newLevel = newLevel, .spawnedAt = spawnedAt};
}

} // namespace plumora
