#include "PlumoraApp/Menu/PlumoraOnboardingFlow.h"

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

struct PhaseText
{
    const char* name;
    QString text;
    std::optional<PlumoraOnboardingPhase> phase;
};

TEST(OnboardingFlowValues, APhaseIsReadOnlyFromItsExactRawValue)
{
    const PhaseText rows[] = {
        {"exact wake intro", QStringLiteral("preAuthWakeIntro"), PlumoraOnboardingPhase::preAuthWakeIntro},
        {"exact chat hand-off", QStringLiteral("chatHandoff"), PlumoraOnboardingPhase::chatHandoff},
        {"capitalised", QStringLiteral("Idle"), std::nullopt},
        {"empty", QString(), std::nullopt},
        {"trailing blank", QStringLiteral("completed "), std::nullopt},
    };
    for (const PhaseText& row : rows)
        EXPECT_EQ(fromRawValue<PlumoraOnboardingPhase>(row.text), row.phase) << row.name;
}

TEST(OnboardingFlowValues, EveryPhaseAndTargetRoundTripsThroughItsCaseName)
{
    const QStringList phases{"idle",         "preparing",   "entrance",         "openRadialMenu",
                             "radialTour",   "chatHandoff", "preAuthWakeIntro", "extendedArrival",
                             "extendedWake", "completed",   "skipped"};
    ASSERT_EQ(allCases<PlumoraOnboardingPhase>.size(), size_t(phases.size()));
    for (size_t index = 0; index < allCases<PlumoraOnboardingPhase>.size(); ++index) {
        EXPECT_EQ(rawValue(allCases<PlumoraOnboardingPhase>[index]), phases[int(index)]);
        EXPECT_EQ(int(allCases<PlumoraOnboardingPhase>[index]), int(index)) << "declaration order";
    }
    EXPECT_EQ(fromRawValue<PlumoraOnboardingHighlightTarget>(QStringLiteral("radialMenu")),
              PlumoraOnboardingHighlightTarget::radialMenu);
    EXPECT_EQ(fromRawValue<PlumoraOnboardingHighlightTarget>(QStringLiteral("menu")), std::nullopt);
    EXPECT_EQ(rawValue(PlumoraOnboardingHighlightTarget::chatComposer), QStringLiteral("chatComposer"));
}

TEST(OnboardingFlowValues, IdleCompletedAndSkippedAreTheOnlyPhasesNotInProgress)
{
    for (PlumoraOnboardingPhase phase : allCases<PlumoraOnboardingPhase>) {
        const bool resting = phase == PlumoraOnboardingPhase::idle ||
                             phase == PlumoraOnboardingPhase::completed ||
                             phase == PlumoraOnboardingPhase::skipped;
        EXPECT_EQ(isInProgress(phase), !resting) << rawValue(phase).toStdString();
    }
}

TEST(OnboardingFlowValues, PresentationsCompareMemberByMember)
{
    const PlumoraOnboardingPresentation base{
        .phase = PlumoraOnboardingPhase::radialTour, .title = "Tour", .body = "Look here", .instruction = {}};
    PlumoraOnboardingPresentation emptyAsk = base;
    emptyAsk.instruction = QString();
    EXPECT_NE(base, emptyAsk) << "an empty instruction is still one";
    PlumoraOnboardingPresentation otherPhase = base;
    otherPhase.phase = PlumoraOnboardingPhase::chatHandoff;
    EXPECT_NE(base, otherPhase);
    EXPECT_EQ(base, PlumoraOnboardingPresentation(base));
    EXPECT_EQ(qHash(base), qHash(PlumoraOnboardingPresentation(base)));
    EXPECT_EQ(PlumoraOnboardingPresentation{}.phase, PlumoraOnboardingPhase::idle);
}

} // namespace
} // namespace plumora::testing
