#pragma once

#include "PlumoraApp/Desktop/Locomotion/DesktopJumpLab.h"
#include "PlumoraAppSupport/Task.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

namespace plumora {

class AppStatusModel;
class CompanionConversationComposite;
class CompanionSceneModel;
class DesktopChatModel;
class DesktopLocomotionController;
class DesktopLocomotionRequestAutonomy;
class DesktopStageModel;

// The developer's test of the ledge hop with the jump lab's values: one press hops a companion
// standing on the floor up onto a synthetic ledge, keeping autonomy off it for up to ten minutes,
// and a raised one down. The repeating form toggles while the menu panel stays open. Main thread.
class DesktopDevTestJump : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("handed in by the app model")
    // The jump values the presses use.
    Q_PROPERTY(plumora::DesktopJumpLab* jumpLab READ jumpLab CONSTANT)

public:
    // A lift above this counts as raised: the next press hops down, the ledge hold goes on.
    static constexpr double raisedLiftThreshold = 1;
    static constexpr double syntheticLedgeShare = 0.35;
    static constexpr double syntheticLedgeLowest = 160;
    static constexpr double syntheticLedgeHighest = 260;
    static constexpr double loopPauseSeconds = 0.9;
    static constexpr double parkHoldSpanSeconds = 600;
    static constexpr double parkHoldStepSeconds = 0.5;
    static constexpr double parkHoldLeadSeconds = 1.2;

    struct Parts
    {
        DesktopLocomotionController& locomotion;
        DesktopStageModel& stage;
        CompanionSceneModel& scene;
        const DesktopChatModel& chat;
        AppStatusModel& status;
        Clock& clock;
        // The conversation composite the jump's clips refresh.
        CompanionConversationComposite& conversationComposite;
        // Autonomy, built after this (a relay it joins): unjoined, the menu panel counts as
        // closed and no resting pose is wound down first.
        DesktopLocomotionRequestAutonomy& autonomy;
    };

    // All parts outlive the test jump.
    explicit DesktopDevTestJump(Parts parts, QObject* parent = nullptr);
    ~DesktopDevTestJump() override;

    DesktopJumpLab* jumpLab() { return &m_jumpLab; }

    // One test jump, up or down; refused with a status line while the companion is not on the
    // desktop.
    Q_INVOKABLE void devTriggerJump();
    // Starts or stops the repeating test jump.
    Q_INVOKABLE void setDevJumpLoopEnabled(bool enabled);

    // The ledge lift for a stage of that height.
    static double syntheticLedgeLift(double stageHeight);

    // One toggle, awaited by the repeating jump and by tests.
    QCoro::Task<> devPerformJumpToggle(TaskContext context);

private:
    bool companionIsFree() const;
    bool onDesktop() const;
    QString companionName() const;
    void refreshConversationComposite();
    void beginDevSyntheticLedgeParkHold();
    QCoro::Task<> runJumpLoop(TaskContext context);
    QCoro::Task<> runLedgeParkHold(TaskContext context);

    Parts m_parts;
    DesktopJumpLab m_jumpLab;
    // Last, so their tasks are cancelled before the state they touch goes.
    TaskHandle m_devJumpLoopTask;
    TaskHandle m_devSyntheticLedgeParkTask;
};

} // namespace plumora
