#pragma once

#include "PlumoraAppSupport/TextEnum.h"

#include <QtGlobal>

#include <array>

namespace plumora {

// The care zone of a care value.
enum class PlumoraCareState { thriving, normal, redZone, sleeping };
PLUMORA_JSON_TEXT_ENUM(PlumoraCareState, {PlumoraCareState::thriving, "thriving"},
                       {PlumoraCareState::normal, "normal"}, {PlumoraCareState::redZone, "redZone"},
                       {PlumoraCareState::sleeping, "sleeping"})

namespace PlumoraCareStates {
// 70 and more thriving (above 100 too), 40 to 69 normal, 20 to 39 red zone, 19 and less sleeping.
PlumoraCareState fromCare(qint64 care);
} // namespace PlumoraCareStates

// What the user did that raises a companion's care.
enum class PlumoraCareAction {
    feedSnack,
    feedLightMeal,
    feedFullMeal,
    meaningfulChat,
    patCompanion,
    completeDailyMission,
    completeAllDailyMissionsBonus,
    equipNewAccessory,
    sendGiftToFriend,
    equipNewNook,
    voiceConversationSession
};
PLUMORA_JSON_TEXT_ENUM(PlumoraCareAction, {PlumoraCareAction::feedSnack, "feedSnack"},
                       {PlumoraCareAction::feedLightMeal, "feedLightMeal"},
                       {PlumoraCareAction::feedFullMeal, "feedFullMeal"},
                       {PlumoraCareAction::meaningfulChat, "meaningfulChat"},
                       {PlumoraCareAction::patCompanion, "patCompanion"},
                       {PlumoraCareAction::completeDailyMission, "completeDailyMission"},
                       {PlumoraCareAction::completeAllDailyMissionsBonus, "completeAllDailyMissionsBonus"},
                       {PlumoraCareAction::equipNewAccessory, "equipNewAccessory"},
                       {PlumoraCareAction::sendGiftToFriend, "sendGiftToFriend"},
                       {PlumoraCareAction::equipNewNook, "equipNewNook"},
                       {PlumoraCareAction::voiceConversationSession, "voiceConversationSession"})

// How much care one unit of an action gives, and how much it may give per local day.
struct PlumoraCareGainRule
{
    PlumoraCareAction action;
    qint64 pointsPerUnit;
    // Not consulted when bypassesDailyCap is set.
    qint64 dailyCap;
    // Neither capped nor counted in the day's usage.
    bool bypassesDailyCap;
    bool operator==(const PlumoraCareGainRule&) const = default;
};

// Care lost per whole interval of time.
struct PlumoraCareDecayPolicy
{
    qint64 pointsPerInterval;
    double intervalSeconds;
    bool operator==(const PlumoraCareDecayPolicy&) const = default;
};

// The care points a decay takes and the seconds of elapsed time they account for; the rest
// carries over to the next decay.
struct PlumoraCareDecayApplication
{
    qint64 points = 0;
    double consumedSeconds = 0;
    bool operator==(const PlumoraCareDecayApplication&) const = default;
};

// Version 1 of the care rules.
namespace PlumoraV1CareContract {

// One rule per action, in the actions' order.
const std::array<PlumoraCareGainRule, 11>& gainRules();
const PlumoraCareGainRule& gainRule(PlumoraCareAction action);
PlumoraCareDecayApplication decayApplication(double elapsedSeconds, const PlumoraCareDecayPolicy& policy);

} // namespace PlumoraV1CareContract

} // namespace plumora
