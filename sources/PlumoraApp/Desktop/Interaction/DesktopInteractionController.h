#pragma once

#include "PlumoraApp/Chat/DesktopChatComposerPorts.h"
#include "PlumoraApp/Desktop/Chat/DesktopChatTurnController.h"
#include "PlumoraApp/Desktop/Interaction/DesktopCompanionDragSession.h"
#include "PlumoraApp/Desktop/Interaction/DesktopCompanionHitRegion.h"
#include "PlumoraApp/Desktop/Interaction/DesktopTapParts.h"
#include "PlumoraApp/Desktop/Interaction/PickupCommentarySession.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageActions.h"
#include "PlumoraApp/Desktop/Stage/NotchOverlayDashboardModel.h"
#include "PlumoraApp/ShellHosts/DesktopChatNookControls.h"
#include "PlumoraApp/ShellHosts/DesktopInteractionLifecycle.h"
#include "PlumoraAppSupport/Task.h"

#include <QDateTime>
#include <QObject>
#include <QPointF>
#include <QSizeF>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>
#include <vector>

namespace plumora {

class AccessModel;
class AccessoryWardrobe;
class AccountModel;
class AppStatusModel;
class CompanionQuestKnock;
class PointerSource;
class RandomSource;
class CompanionSceneModel;
class DesktopPreAuthIntroTaps;
class DesktopSpeechInput;
enum class SpeechCapturePresentation;
class DesktopChatModel;
class DesktopInteractionGuard;
class DesktopStageModel;
class DesktopRadialMenuPresentation;
class PokeSpamSession;
class ProgressionModel;

// The desktop figure's controller: clicks on the figure, the action menu and its radial buttons,
// the gaze, speech input, and the pointer's drags of the figure. The chat turn is its own part,
// which this one reaches for what a click or a drag does to a conversation. Main thread.
class DesktopInteractionController : public QObject,
                                     public DesktopInteractionLifecycle,
                                     public DesktopStageActions,
                                     public DesktopChatNookControls,
                                     public DesktopChatComposerToggle
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("handed in by the app model")
    Q_MOC_INCLUDE("PlumoraApp/Desktop/Interaction/DesktopRadialMenuPresentation.h")
    Q_MOC_INCLUDE("PlumoraApp/Desktop/Interaction/PokeSpamSession.h")
public:
    // What the pointer reaches: taps, drags of the figure and the pickup commentary.
    struct PointerParts
    {
        // The platform's pointer, for following a press whose release was lost.
        const PointerSource* pointer = nullptr;
        // The pickup commentary's choice of line.
        RandomSource& random;
        DesktopDragParts drag;
    };

    struct Parts
    {
        Clock& clock;
        DesktopChatModel& chat;
        DesktopStageModel& stage;
        AppStatusModel& status;
        CompanionSceneModel& scene;
        AccessoryWardrobe& wardrobe;
        // The chat turn a click stops, listens for or hands the composer to.
        DesktopChatTurnController& turn;
        // A click's gates: the companion visible, its features unlocked (else the registration
        // gate), a reminder's rest ended first.
        DesktopInteractionGuard& guard;
        // The day's quest knock, whose bubble a tap ends.
        CompanionQuestKnock& questKnock;
        // A pickup counts for the day's missions.
        ProgressionModel& progression;
        // Hands-free speech input, which a click toggles.
        DesktopSpeechInput& speechInput;
        // The onboarding's intro, built after this (a relay it joins), offered every accepted
        // tap first.
        DesktopPreAuthIntroTaps& preAuthIntroTaps;
        DesktopTapParts tap;
        PointerParts pointer;
    };

    explicit DesktopInteractionController(Parts parts, QObject* parent = nullptr);
    ~DesktopInteractionController() override;

    // --- Clicks on the figure, the action menu, the composer and the radial buttons ---
    // (+Taps, +ActionMenu)
    Q_PROPERTY(plumora::DesktopRadialMenuPresentation* radialMenu READ radialMenu CONSTANT)
    Q_PROPERTY(plumora::PokeSpamSession* pokeSpam READ pokeSpamSession CONSTANT)
    // The mute button shows muted (voice responses off or the volume at 0.005 or below).
    Q_PROPERTY(bool desktopAudioMuted READ desktopAudioMuted NOTIFY desktopAudioMutedChanged)
    // The mute button's label: what a click does now ("Unmute Audio" while muted).
    Q_PROPERTY(QString desktopAudioToggleTitle READ desktopAudioToggleTitle NOTIFY desktopAudioMutedChanged)
    // The radial layer shows the profile button alone.
    Q_PROPERTY(bool radialMenuForGuest READ radialMenuForGuest NOTIFY radialMenuForGuestChanged)

public:
    static constexpr double primaryTapMinimumIntervalSeconds = 0.36;
    static constexpr double actionMenuHoldSeconds = 12;
    static constexpr double composerKeptHoldSeconds = 30;
    static constexpr double dismissedHoldSeconds = 1.4;
    static constexpr double secondaryTapWakeHoldSeconds = 1.2;
    static constexpr double composerOpenHoldSeconds = 30;
    static constexpr double composerClosedHoldSeconds = 6;

    const DesktopTapParts& tapParts() const { return m_parts.tap; }
    PokeSpamSession& pokeSpam() const { return *m_pokeSpam; }
    PokeSpamSession* pokeSpamSession() const { return m_pokeSpam; }
    DesktopRadialMenuPresentation* radialMenu() const { return m_radialMenu; }
    const std::optional<QDateTime>& desktopPrimaryTapAcceptedAt() const { return m_primaryTapAcceptedAt; }

    // A primary click on the figure on the desktop: a reminder rest and the poke counter may take
    // it before it toggles the action menu.
    Q_INVOKABLE void handleDesktopPrimaryTap() override;
    // A secondary click: the menu panel (or the sign-in sheet for a guest).
    Q_INVOKABLE void handleDesktopSecondaryTap() override;
    // Clicks on the notch band: the primary one brings the companion down, the secondary one
    // opens the menu panel.
    Q_INVOKABLE void handleNotchPrimaryTap();
    Q_INVOKABLE void handleNotchSecondaryTap();
    Q_INVOKABLE void toggleDesktopActionMenu();
    // Closes the action menu, and the composer too unless it is open and to be kept.
    Q_INVOKABLE void dismissDesktopActionMenu(bool preservingChatComposer) override;
    Q_INVOKABLE void openDesktopChatComposer() override;
    Q_INVOKABLE void toggleDesktopChatComposer() override;
    // The chat's state as the shell's chat toggle (the Alt double tap) reads it.
    bool desktopChatExpanded() const override;
    quint64 desktopChatFocusToken() const override;
    // The token only ever counts up; any new value asks for the focus once.
    void setDesktopChatFocusToken(quint64 token) override;
    // The menu button: the menu panel on its home tab.
    Q_INVOKABLE void openDesktopSharedMenuFromActionMenu();
    // Sends the companion from the desktop to the notch.
    Q_INVOKABLE void routeDesktopCompanionToNook();
    // The mute and profile buttons.
    Q_INVOKABLE void toggleDesktopAudioMuted();
    Q_INVOKABLE void openProfileEditorFromDesktop();
    bool desktopAudioMuted() const;
    QString desktopAudioToggleTitle() const;
    bool radialMenuForGuest() const { return m_radialGuest; }
    // Re-reads what the radial layer shows (the mute state and the guest's form).
    void refreshRadialFacts();
    // The desktop asks for reduced motion: the radial buttons and the poke reactions stay put.
    bool desktopReducesMotion() const;

    // What the stage's own handlers ask besides the clicks: an accessory dropped on the figure
    // (the inventory), the quest knock's tap (the rewards), and the overlay window's input and
    // focus (through the shell's overlay host).
    bool equipAccessory(const QString& accessoryID, const QString& packID,
                        const QString& variationID) override;
    void tappableHeadLineTapped() override;
    void syncOverlayInteractionMode() override;
    void focusOverlayForDesktopInteraction() override { focusOverlay(); }

Q_SIGNALS:
    void desktopAudioMutedChanged();
    // A tap asks for the tray's panel; the shell connects it to its panel.
    void menuPanelShowRequested();
    void radialMenuForGuestChanged();

private:
    void setUpTapHandling();
    bool companionFeaturesUnlocked() const;
    bool requireVisibleCompanionInteraction();
    bool interruptReminderSleep(bool wakeIfReady);
    void presentGate(const QString& message);
    void presentSecondaryTapGate();
    void openMenuPanel();
    void focusOverlay();
    void holdDesktopPosition();
    void clearCursorAttention();
    void openComposerFocused();
    void syncRadialMenu();
    bool currentBaseIsOneShotIdle() const;

    std::optional<QDateTime> m_primaryTapAcceptedAt;
    PokeSpamSession* m_pokeSpam = nullptr;
    DesktopRadialMenuPresentation* m_radialMenu = nullptr;
    bool m_audioMuted = false;
    bool m_radialGuest = false;
    // --- end of clicks and the action menu ---

public:
    // The companion's name as the chat shows it.
    QString companionName() const;

private:
    void setStatusMessage(const QString& message);
    void setPresenceMessage(const std::optional<QString>& message);
    void holdInteractionFor(double seconds);

    Parts m_parts;

    // --- Speech input (one block) ---
public:
    QCoro::Task<> toggleSpeechInput(SpeechCaptureFocusSurface focusSurface,
                                    SpeechCapturePresentation presentation);
    QCoro::Task<> startSpeechListening(SpeechCaptureFocusSurface focusSurface);
    QCoro::Task<> suspendSpeechCaptureForInactiveAppIfNeeded() override;
    QCoro::Task<> resumeSpeechCaptureAfterAppBecomesActiveIfNeeded() override;
    bool desktopSpeechCapturePaused() const;
    // --- end of the block ---

    // ---- The pointer: taps, drags of the figure, its hit mask and the pickup commentary ----
public:
    const PointerSource* pointerSource() const { return m_parts.pointer.pointer; }
    Clock& clock() const { return m_parts.clock; }

    // A primary or secondary click on the figure, from the interaction item; never during a
    // drag.
    Q_INVOKABLE void handleDesktopCompanionTap();
    Q_INVOKABLE void handleDesktopCompanionSecondaryTap();

    // The drag of the figure (DesktopCompanionDragSession); stage points, y down.
    void beginDesktopDrag(const DesktopCompanionDragState& state, const QSizeF& stageSize,
                          const QSizeF& avatarSize);
    void updateDesktopDrag(const DesktopCompanionDragState& state, const QSizeF& stageSize,
                           const QSizeF& avatarSize);
    void endDesktopDrag(const DesktopCompanionDragState& state, const QSizeF& stageSize,
                        const QSizeF& avatarSize);
    void cancelDesktopDrag(bool restoringIdlePose);
    DesktopCompanionDragSession& desktopDrag() { return m_desktopDrag; }
    PickupCommentarySession& pickupCommentary() { return m_pickupCommentary; }

    // The drawn figure's extent in unit coordinates of its render view, from its top-left
    // corner; none without a render view that holds a live hit mask.
    std::optional<QRectF> desktopFigureNormalizedBounds() const;
    DesktopCompanionSilhouetteMaskCache& silhouetteMasks() { return m_silhouetteMasks; }

Q_SIGNALS:
    void desktopCompanionPrimaryTapped();
    void desktopCompanionSecondaryTapped();

private:
    DesktopCompanionSilhouetteMaskCache m_silhouetteMasks;
    PickupCommentarySession m_pickupCommentary{{.clock = m_parts.clock,
                                                .stage = m_parts.stage,
                                                .status = m_parts.status,
                                                .chat = m_parts.chat,
                                                .random = m_parts.pointer.random,
                                                .pickupHold = m_parts.pointer.drag.pickupHold}};
    DesktopCompanionDragSession m_desktopDrag{{.clock = m_parts.clock,
                                               .stage = m_parts.stage,
                                               .scene = m_parts.scene,
                                               .chat = m_parts.chat,
                                               .commentary = m_pickupCommentary,
                                               .progression = m_parts.progression,
                                               .drag = m_parts.pointer.drag}};
    // ---- end of the pointer ----
};

} // namespace plumora
