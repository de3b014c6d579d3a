#pragma once

#include "PlumoraApp/Settings/BugReportController.h"

namespace plumora {

class AccessModel;
class CompanionSpeechController;
class CompanionSceneModel;
class UserStateModel;

// What a bug report tells of the companion and the account, gathered from the four parts that own
// those facts; the account's display name is told only while signed in. One class because the
// settings' library lies below all four owners.
class BugReportAppFacts final : public BugReportFacts
{
public:
    // All outlive the facts.
    struct Parts
    {
        const UserStateModel& userState;
        const CompanionSpeechController& speech;
        const CompanionSceneModel& scene;
        const AccessModel& access;
    };

    explicit BugReportAppFacts(Parts parts)
        : m_userState(parts.userState), m_speech(parts.speech), m_scene(parts.scene), m_access(parts.access)
    {
    }
    QString activeProgressionCompanionID() const override;
    QString companionName() const override;
    QString placement() const override;
    std::optional<QString> accountDisplayName() const override;
    std::optional<QString> accountEmail() const override;

private:
    const UserStateModel& m_userState;
    const CompanionSpeechController& m_speech;
    const CompanionSceneModel& m_scene;
    const AccessModel& m_access;
};

} // namespace plumora
