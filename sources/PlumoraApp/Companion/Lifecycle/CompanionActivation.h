#pragma once

#include "PlumoraApp/ShellHosts/CompanionSwitcherMenu.h"
#include "PlumoraAppSupport/Task.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace plumora {

class AccessModel;
class AccountModel;
class AppStatusModel;
class CompanionPack;
class CompanionPickerOnboarding;
class CompanionPackSelection;
class CompanionSceneModel;
class CompanionSwapChoreography;
class MenuRoutingModel;
class OverlayHost;
class PlumoraDiagnosticsStore;
class PostHogAnalyticsService;

// Where a companion change starts: the menu's switcher, the overlay's selector island, onboarding
// and automation all come here. It checks that the user may switch and that no change runs,
// closes the switcher and the selector, reports the change, and starts the swap; the swap
// installs and persists the choice. A card chosen in the selector island is activated only once
// the island's promoted overlay has collapsed, 0.42 s after it closed. Main thread.
class CompanionActivation : public QObject, public CompanionSwitcherMenu
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("handed in by the app model")
    // A companion change runs; activation and the switcher wait for it.
    Q_PROPERTY(bool companionSwapRunning READ companionSwapRunning NOTIFY companionSwapRunningChanged)

public:
    struct Parts
    {
        Clock& clock;
        CompanionSceneModel& scene;
        const CompanionPackSelection& selection;
        MenuRoutingModel& menu;
        AppStatusModel& status;
        const AccessModel& access;
        CompanionSwapChoreography& swap;
        // The sign-in sheet a locked user is sent to.
        AccountModel& account;
        // Rebuilt when the selector's promoted overlay comes or goes.
        OverlayHost& overlay;
        // The onboarding's companion picker, which takes the cards while it shows (the relay
        // its composition joins, built after this part).
        CompanionPickerOnboarding& picker;
        // Product analytics and the diagnostics journal; either may be null.
        PostHogAnalyticsService* analytics = nullptr;
        PlumoraDiagnosticsStore* diagnostics = nullptr;
    };
    static constexpr double selectorCollapseSeconds = 0.42;

    // Every part outlives the activation.
    explicit CompanionActivation(const Parts& parts, QObject* parent = nullptr);
    ~CompanionActivation() override;

    bool companionSwapRunning() const;

    // Starts the change to the loaded pack with this id (an unknown id does nothing).
    Q_INVOKABLE void activateCompanion(const QString& companionID);
    // A tile of the menu's switcher (the companion's id).
    Q_INVOKABLE void activateCompanionFromMenuCard(const QString& companionID);
    // The switcher's header button.
    Q_INVOKABLE void toggleMenuCompanionSwitcher();
    // A card of the selector island (the companion's id).
    Q_INVOKABLE void activateCompanionFromSelector(const QString& companionID);
    // Opens the island over the desktop: presented and promoted, the promotion rebuilding the
    // overlay. A collapse still pending keeps the overlay promoted and activates nothing.
    Q_INVOKABLE void presentCompanionSelector() override;
    // In developer mode (PLUMORA_DEV_MODE), for the tray's entry.
    bool companionSelectorEntryOffered() const override;
    // Closes the island; its promoted overlay collapses after 0.42 s.
    Q_INVOKABLE void dismissCompanionSelector();
    // Closes the island and its promoted overlay at once; a pending activation is dropped.
    Q_INVOKABLE void dismissCompanionSelectorImmediately();
    // CompanionSwitcherMenu: the tray's list, for a user who may switch among two or more; a
    // choice goes the way of a switcher tile.
    std::vector<Choice> companionChoices() const override;
    bool companionSwitchAvailable() const override { return !companionSwapRunning(); }
    void chooseCompanion(const QString& companionID) override { activateCompanionFromMenuCard(companionID); }

    // The pack may be used in this build (the availability policy).
    bool isCompanionPackAvailable(const CompanionPack& pack) const;
    // A collapse of the promoted overlay is pending.
    bool companionSelectorOverlayCollapsePending() const { return m_collapse.isRunning(); }

Q_SIGNALS:
    void companionSwapRunningChanged();
    // Another companion is about to take the active one's place (an onboarding showing ends).
    void companionSwitchStarting();

private:
    std::optional<CompanionPack> packWithID(const QString& companionID) const;
    std::optional<CompanionPack> rosterPackWithID(const QString& companionID) const;
    void presentRegistrationGate();
    void scheduleCompanionSelectorOverlayCollapse(const std::optional<QString>& activating);
    QCoro::Task<> collapseSelectorOverlay(TaskContext context, std::optional<QString> activating);
    void setCompanionSelectorOverlayPromoted(bool promoted);
    void reportCompanionSwitched(const QString& companionID);

    Parts m_parts;
    // Last: destroyed first.
    SerialTask m_collapse;
};

} // namespace plumora
