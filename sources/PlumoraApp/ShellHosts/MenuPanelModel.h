#pragma once

#include <QObject>
#include <QPointF>
#include <QSize>
#include <QSizeF>

namespace plumora {

// What the status item and its menu panel ask of the model's parts. The model implements it.
class MenuPanelModel : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    ~MenuPanelModel() override;

    // The pre-sign-in intro plays on the desktop (its stage is not `inactive`).
    virtual bool preAuthIntroPlaying() const = 0;
    // The pre-sign-in companion picker is offered.
    virtual bool preAuthCompanionSelectionActive() const = 0;
    virtual bool companionFeaturesUnlocked() const = 0;
    // A sign-in with an outside provider waits for its answer.
    virtual bool outsideSignInPending() const = 0;
    // An automation scenario is configured, so no stored profile is restored.
    virtual bool shouldSuppressPersistedProfileBootstrap() const = 0;
    virtual bool isAuthenticated() const = 0;
    // The companion's runtime state holds a queued reminder.
    virtual bool hasQueuedReminder() const = 0;
    // The panel's size for the active menu route until the menu reports its own.
    virtual QSize fallbackMenuSize() const = 0;

    // Routes the panel to the sign-in page.
    virtual void presentRegistrationGate() = 0;
    // Whether the user means the menu to be open (it follows the intent, not the fade).
    virtual void setMenuPresented(bool presented) = 0;
    virtual void suspendNotchPresenceIfNeeded() = 0;

Q_SIGNALS:
    // The active tab, the community chat, the profile or the sign-in mode changed.
    void menuRouteChanged();
    // The onboarding session or its presentation changed.
    void onboardingPresentationChanged();
    void queuedReminderChanged();

    // What the menu surface tells the window that shows it (MenuSurfaceHost, connected by
    // MenuSurfaceHostConnection); with no window connected it reports to nobody.
    void menuPreferredSizeReported(QSizeF size);
    void menuSystemModalPresentationReported(bool presented);
    void menuDragBeganReported(QPointF pointer);
    void menuDragChangedReported(QPointF pointer);
    void menuDragEndedReported(QPointF pointer);
    void menuResetReported();
    void menuRestoreAfterSystemPickerReported();
};

} // namespace plumora
