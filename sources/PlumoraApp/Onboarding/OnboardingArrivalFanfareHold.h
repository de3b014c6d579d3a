#pragma once

#include <QObject>

namespace plumora {

class DoruArrivalSession;
class OnboardingSession;

// No arrival fanfare arms while an onboarding runs: the arrival is told whenever the onboarding's
// presentation changes.
class OnboardingArrivalFanfareHold : public QObject
{
    Q_OBJECT
public:
    struct Parts
    {
        const OnboardingSession& session;
        DoruArrivalSession& arrival;
    };

    explicit OnboardingArrivalFanfareHold(const Parts& parts, QObject* parent = nullptr);

    void followOnboarding();

private:
    Parts m_parts;
};

} // namespace plumora
