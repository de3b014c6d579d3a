#include "PlumoraCore/Models/PlumoraCareContract.h"

#include <cmath>

namespace plumora {

PlumoraCareState PlumoraCareStates::fromCare(qint64 care)
{
    if (care >= 70)
        return PlumoraCareState::thriving;
    if (care >= 40)
        return PlumoraCareState::normal;
    if (care >= 20)
        return PlumoraCareState::redZone;
    return PlumoraCareState::sleeping;
}

namespace PlumoraV1CareContract {

const std::array<PlumoraCareGainRule, 11>& gainRules()
{
    using A = PlumoraCareAction;
    // Feeding and equipping are never capped; the cap column of those rows is not consulted.
    static constexpr std::array<PlumoraCareGainRule, 11> rules{{
        {A::feedSnack, 10, 0, true},
        {A::feedLightMeal, 20, 0, true},
        {A::feedFullMeal, 30, 0, true},
        {A::meaningfulChat, 2, 10, false},
        {A::patCompanion, 1, 5, false},
        {A::completeDailyMission, 5, 15, false},
        {A::completeAllDailyMissionsBonus, 15, 15, false},
        {A::equipNewAccessory, 10, 0, true},
        {A::sendGiftToFriend, 3, 9, false},
        {A::equipNewNook, 5, 0, true},
        {A::voiceConversationSession, 3, 9, false},
    }};
    return rules;
}

const PlumoraCareGainRule& gainRule(PlumoraCareAction action)
{
    for (const PlumoraCareGainRule& rule : gainRules())
        if (rule.action == action)
            return rule;
    // Every action has its row; the table is checked by the tests.
    Q_UNREACHABLE();
}

PlumoraCareDecayApplication decayApplication(double elapsedSeconds, const PlumoraCareDecayPolicy& policy)
{
    if (!(policy.intervalSeconds > 0) || policy.pointsPerInterval <= 0 || !(elapsedSeconds > 0) ||
        !std::isfinite(elapsedSeconds))
        return {};
    const double intervals = std::floor(elapsedSeconds / policy.intervalSeconds);
    return {.points = policy.pointsPerInterval * static_cast<qint64>(intervals),
            .consumedSeconds = intervals * policy.intervalSeconds};
}

} // namespace PlumoraV1CareContract

} // namespace plumora
