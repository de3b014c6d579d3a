#pragma once

#include <QObject>

namespace plumora {

class CompanionAnimationParts;
class CompanionPack;
class CompanionPreviewImageRefresh;
class CompanionSceneModel;
class DesktopStageModel;
class MenuRoutingModel;
class NookPresentationModel;
class ShopStateModel;

// What a companion switch resets, on the selection's switch signals: the shop's try-on, the
// running desktop reaction, the notch routine's plan, the preview picture, the nook, the menu's
// tab and the wake-word listening; then, by where the companion lives, the figure's walk paused
// on the desktop or the greeting armed at the notch. It stays one class because those steps
// belong to seven owners in libraries on both sides of the selection's. The two last owners are
// built over the stage, so the settle is a signal their compositions connect. Main thread.
class CompanionSwitchResets final : public QObject
{
    Q_OBJECT

public:
    struct Parts
    {
        const CompanionSceneModel& scene;
        DesktopStageModel& stage;
        CompanionAnimationParts& animation;
        CompanionPreviewImageRefresh& preview;
        ShopStateModel& shop;
        NookPresentationModel& nook;
        MenuRoutingModel& menu;
    };

    // Every part outlives this.
    explicit CompanionSwitchResets(const Parts& parts, QObject* parent = nullptr)
        : QObject(parent), m_parts(parts)
    {
    }

    void leaveShopTryOn();
    void resetDesktopResponseState();
    void clearNotchActivityPlanCache();
    void refreshCompanionPreviewImage(const CompanionPack* pack);
    void resetNookForActiveCompanion();
    void showHomeIfActiveMenuTabHidden();
    // By where the new companion lives: settledOnDesktop or settledAtNotch.
    void settleAfterCompanionSwitch();

Q_SIGNALS:
    // The figure's walk pauses (the locomotion's step).
    void settledOnDesktop();
    // The new companion greets once at the notch (the placement's step).
    void settledAtNotch();

private:
    Parts m_parts;
};

} // namespace plumora
