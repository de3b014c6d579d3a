#pragma once

#include "PlumoraAppSupport/TextEnum.h"
#include "PlumoraCore/Models/PlumoraCareContract.h"

#include <QDateTime>
#include <QString>
#include <QUuid>

#include <array>
#include <map>
#include <optional>

namespace plumora {

class RandomSource;

enum class PlumoraXPFlatBonusKind { bondBonus, purchaseBonus, eventBonus };
PLUMORA_JSON_TEXT_ENUM(PlumoraXPFlatBonusKind, {PlumoraXPFlatBonusKind::bondBonus, "bondBonus"},
                       {PlumoraXPFlatBonusKind::purchaseBonus, "purchaseBonus"},
                       {PlumoraXPFlatBonusKind::eventBonus, "eventBonus"})

enum class PlumoraXPMultiplierKind { thriving, temporaryBooster, streakMultiplier };
PLUMORA_JSON_TEXT_ENUM(PlumoraXPMultiplierKind, {PlumoraXPMultiplierKind::thriving, "thriving"},
                       {PlumoraXPMultiplierKind::temporaryBooster, "temporaryBooster"},
                       {PlumoraXPMultiplierKind::streakMultiplier, "streakMultiplier"})

// Version 1 of the XP rules: flat bonuses, then multipliers in a fixed order (the order fixes
// the floating-point result), then rounding.
namespace PlumoraV1XPContract {

inline constexpr std::array<PlumoraXPFlatBonusKind, 3> flatBonusOrder{PlumoraXPFlatBonusKind::bondBonus,
                                                                      PlumoraXPFlatBonusKind::purchaseBonus,
                                                                      PlumoraXPFlatBonusKind::eventBonus};
inline constexpr std::array<PlumoraXPMultiplierKind, 3> multiplierOrder{
    PlumoraXPMultiplierKind::thriving, PlumoraXPMultiplierKind::temporaryBooster,
    PlumoraXPMultiplierKind::streakMultiplier};

// 1.5 from care 70, 1.0 from 40; none below 40, where no XP is earned at all.
std::optional<double> thrivingMultiplier(qint64 care);
// 1.3 from a streak of 30, 1.2 from 7, 1.1 from 3, else 1.0.
double streakMultiplier(qint64 streakCount);
// Positive flat bonuses added to the base, then each multiplier in order (a negative one counts
// as 0), rounded half away from zero; never below 0.
qint64 resolvedXP(qint64 baseXP, const std::map<PlumoraXPFlatBonusKind, qint64>& flatBonuses,
                  const std::map<PlumoraXPMultiplierKind, double>& multipliers);
// The XP a care action earns on its own when it raised care; none for the mission actions,
// whose XP comes with the mission rewards.
std::optional<qint64> directInteractionXP(PlumoraCareAction action);

} // namespace PlumoraV1XPContract

// A floating "+N XP" label; shown, never stored.
struct PlumoraXPGainEvent
{
    QUuid id;
    qint64 amount = 0;
    QString companionID;
    QDateTime spawnedAt;
    // Sideways shift of the label in points, uniform in [-18, 18].
    double horizontalJitter = 0;

    static PlumoraXPGainEvent make(qint64 amount, const QString& companionID, const QDateTime& spawnedAt,
                                   RandomSource& random);
    bool operator==(const PlumoraXPGainEvent&) const = default;
};

// A level-up display; shown, never stored.
struct PlumoraLevelUpEvent
{
    QUuid id;
    QString companionID;
    qint64 newLevel = 0;
    QDateTime spawnedAt;

    static PlumoraLevelUpEvent make(const QString& companionID, qint64 newLevel, const QDateTime& spawnedAt);
    bool operator==(const PlumoraLevelUpEvent&) const = default;
};

} // namespace plumora
