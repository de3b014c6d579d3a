// An outside runner's scenario: started by a variable at launch, followed through its status
// file, and never a reason to restore a stored sign-in or to stop the program.

#include "Journeys/Journey.h"

#include <QDir>

#include <chrono>

namespace plumora::testing {
namespace {
namespace automation {

class AutomationJourney : public Journey
{
protected:
    QString statusFile() const
    {
        return QDir::cleanPath(applicationSupport() + QStringLiteral("/../../../overlay-automation.log"));
    }

    QProcessEnvironment extraProgramEnvironment() const override
    {
        QProcessEnvironment environment;
        if (m_withScenario) {
            environment.insert(QStringLiteral("PLUMORA_AUTOMATION_OVERLAY_SCENARIO"),
                               QStringLiteral("desktop-motion-smoke"));
            environment.insert(QStringLiteral("PLUMORA_AUTOMATION_OVERLAY_STATUS_FILE"), statusFile());
        }
        return environment;
    }

    bool m_withScenario = false;
};

TEST_F(AutomationJourney, AnOverlayScenarioWritesItsLinesAndRestoresNoSignIn)
{
    ASSERT_NO_FATAL_FAILURE(signUpAndMeetTheCompanion());
    ASSERT_NO_FATAL_FAILURE(quit());

    m_withScenario = true;
    ASSERT_NO_FATAL_FAILURE(launch());
    EXPECT_TRUE(
        waitForAutomationStatus(statusFile(), {QStringLiteral("scheduled"), QStringLiteral("starting"),
                                               QStringLiteral("failed scenario_not_specified")}))
        << "the status file holds: "
        << automationStatusLines(statusFile()).join(QStringLiteral(" | ")).toStdString();

    // The stored session stays unused: no sign-in, so no companion.
    EXPECT_FALSE(waitForEvent(QStringLiteral("auth"), QStringLiteral("signed_in"), std::chrono::seconds(3)))
        << "the stored sign-in was restored";
    EXPECT_FALSE(companionShown()) << "a companion came without a sign-in";
    // And the program runs on after its scenario's last line.
    ASSERT_NO_FATAL_FAILURE(quit());
}

} // namespace automation
} // namespace
} // namespace plumora::testing
