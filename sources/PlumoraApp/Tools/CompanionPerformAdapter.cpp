#include "PlumoraApp/Tools/CompanionPerformAdapter.h"

#include "PlumoraApp/Companion/CompanionReactionPerformance.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopBrainLocomotion.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionRequestPorts.h"
#include "PlumoraApp/Desktop/Placement/PlacementModel.h"
#include "PlumoraApp/Tools/CompanionPerformAction.h"
#include "PlumoraApp/Tools/ToolParameters.h"
#include "PlumoraAppSupport/Json.h"

namespace plumora {

namespace {

MacAgentToolResult performAnswer(bool ok, const char* status, const QString& summary)
{
    return MacAgentToolResult{ok, QString::fromLatin1(status), summary, {}, {}};
}

MacAgentToolResult performCompleted(const QString& summary)
{
    return performAnswer(true, "completed", summary);
}

} // namespace

CompanionPerformAdapter::CompanionPerformAdapter(Parts parts) : m_parts(parts) {}

bool CompanionPerformAdapter::isOnDesktop() const
{
    return m_parts.scene.activePlacement() == CompanionPlacement::desktop &&
           !m_parts.placement.placementTransitionActive();
}

MacAgentToolResult CompanionPerformAdapter::execute(const Json& parameters)
{
    const std::optional<QString> word = textParameter(parameters, "action");
    if (!word)
        return performAnswer(false, "invalid_parameters",
                             QStringLiteral("Missing required parameter: action."));
    // The catalog does not offer it, but a model that tries gets told what the person can do.
    if (*word == QLatin1String("go_to_notch"))
        return performCompleted(
            QStringLiteral("I can't move myself to the notch — only the user can send me there, "
                           "from the Fablewisp menu. Offer them that instead of pretending to move."));
    const std::optional<CompanionPerformAction> action = CompanionPerformAction::parse(*word);
    if (!action)
        return performAnswer(false, "invalid_parameters",
                             QStringLiteral("Unknown perform action: ") + *word + u'.');
    if (!isOnDesktop())
        return performAnswer(false, "not_on_desktop",
                             QStringLiteral("I'm not on the desktop right now, so I can't do that."));

    if (std::holds_alternative<CompanionPerformAction::Wander>(action->kind)) {
        m_parts.brainLocomotion.requestBrainLocomotion(BrainLocomotionRequest::wander());
        return performCompleted(QStringLiteral("Heading off for a stroll."));
    }
    if (std::holds_alternative<CompanionPerformAction::ReturnToSpot>(action->kind)) {
        if (!m_parts.autonomy.userHotspotProgress())
            return performCompleted(QStringLiteral("Already at my spot."));
        m_parts.brainLocomotion.requestBrainLocomotion(BrainLocomotionRequest::returnToSpot());
        return performCompleted(QStringLiteral("Heading back to my spot."));
    }
    m_parts.reactions.perform(std::get<CompanionReactionIntent>(action->kind));
    return performCompleted(QStringLiteral("Performed ") + *word + u'.');
}

} // namespace plumora
