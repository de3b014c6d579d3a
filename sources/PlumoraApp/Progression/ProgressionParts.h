#pragma once

#include "PlumoraApp/Progression/ProgressionModel.h"

#include <memory>

namespace plumora {

struct AppModelEnvironment;
class AppSettingsModel;
class AppStatusModel;
class CompanionSceneModel;
class UserStateModel;

// The progression: XP, care and its decay and alerts, mission events and claims.
class ProgressionParts
{
public:
    // The parts of the subsystems below this one that its parts are built from.
    struct Needs
    {
        const AppModelEnvironment& env;
        UserStateModel& userState;
        AppSettingsModel& settings;
        AppStatusModel& status;
        // The loaded packs name the companions in care alerts.
        CompanionSceneModel& companionScene;
    };

    explicit ProgressionParts(const Needs& needs);
    ~ProgressionParts();

    ProgressionParts(const ProgressionParts&) = delete;
    ProgressionParts& operator=(const ProgressionParts&) = delete;

    std::unique_ptr<ProgressionModel> progression;

private:
    Needs m_needs;
};

} // namespace plumora
