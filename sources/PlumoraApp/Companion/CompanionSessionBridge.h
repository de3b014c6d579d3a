#pragma once

#include "PlumoraApp/Companion/Selection/CompanionSelectionPorts.h"

#include <QObject>

namespace plumora {

class AccessModel;
class UserStateModel;

// Tells the companion's selection who is signed in, from the access and per-user parts, and
// counts the changes of user so a result loaded for an earlier one is dropped.
class CompanionSessionBridge final : public QObject, public CompanionSessionFacts
{
    Q_OBJECT
public:
    CompanionSessionBridge(const AccessModel& access, const UserStateModel& userState);

    std::optional<QString> stateUserKey() const override;
    std::uint64_t userGeneration() const override { return m_userGeneration; }
    bool companionFeaturesUnlocked() const override;
    bool isAuthenticated() const override;

private:
    const AccessModel& m_access;
    const UserStateModel& m_userState;
    std::uint64_t m_userGeneration = 0;
};

} // namespace plumora
