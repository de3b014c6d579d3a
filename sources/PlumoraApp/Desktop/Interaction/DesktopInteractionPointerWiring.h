#pragma once

#include "PlumoraApp/Desktop/Interaction/DesktopDragPorts.h"

namespace plumora {

class CompanionLandingReactions;
class CompanionSceneModel;
class DesktopInteractionController;
class DesktopStageModel;
class ScreenProvider;
class PostHogAnalyticsService;
class RandomSource;
struct DesktopDragParts;
struct PlatformServices;

// A release of the dragged companion as analytics counts it.
class DesktopDragReportsBridge final : public DesktopDragReports
{
public:
    DesktopDragReportsBridge(const CompanionSceneModel& scene, PostHogAnalyticsService* analytics)
        : m_scene(scene), m_analytics(analytics)
    {
    }
    void captureCompanionDragged() override;

private:
    const CompanionSceneModel& m_scene;
    PostHogAnalyticsService* m_analytics;
};

// The held figure pushed past a stage end moves the overlay to the display on that side.
class DesktopDragDisplaysBridge final : public DesktopDragDisplays
{
public:
    // Without `screens` there is never another display.
    DesktopDragDisplaysBridge(const ScreenProvider* screens, DesktopStageModel& stage)
        : m_screens(screens), m_stage(stage)
    {
    }
    bool migrateOverlayToAdjacentDisplay(DesktopCompanionFacing side) override;

private:
    const ScreenProvider* m_screens;
    DesktopStageModel& m_stage;
};

// Hands the interaction controller the platform's pointer, the random source, what a drag
// moves and asks, and what the held companion's lines play.
struct DesktopInteractionPointerWiring
{
    DesktopInteractionController& interaction;
    const PlatformServices& platform;
    RandomSource& random;
    CompanionLandingReactions* reactions = nullptr;
};
void wireDesktopInteractionPointer(const DesktopInteractionPointerWiring& wiring,
                                   const DesktopDragParts& drag);

} // namespace plumora
