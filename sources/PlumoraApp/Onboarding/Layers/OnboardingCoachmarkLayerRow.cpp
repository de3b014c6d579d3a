#include "PlumoraApp/Onboarding/Layers/OnboardingCoachmarkLayerRow.h"

#include "PlumoraApp/Desktop/Interaction/DesktopOnboardingCoachmarkLook.h"
#include "PlumoraApp/Onboarding/Runs/OnboardingSession.h"
#include "PlumoraCore/Stage/OverlayLayerRegistry.h"

namespace plumora::OnboardingCoachmarkLayerRow {

void add(OverlayLayerRegistry& layers, const OnboardingSession& session, DesktopOnboardingCoachmarkLook& card)
{
    layers.addWhile(
        {.place = OverlayLayerPlace::stage,
         .name = QStringLiteral("onboardingCoachmark"),
         .listNumber = QStringLiteral("21"),
         .zIndex = 7,
         .hits = OverlayLayerHits::off,
         .owner = QStringLiteral("onboarding"),
         .file = QStringLiteral("qrc:/qt/qml/Plumora/Onboarding/Layers/OnboardingCoachmarkStageLayer.qml"),
         .model = &card},
        session, &OnboardingSession::presentationChanged, [&session] {
            const PlumoraOnboardingPresentation& line = session.presentation();
            return isInProgress(line.phase) && !line.instruction.value_or(QString()).isEmpty();
        });
}

} // namespace plumora::OnboardingCoachmarkLayerRow
