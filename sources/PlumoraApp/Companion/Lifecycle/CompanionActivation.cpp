#include "PlumoraApp/Companion/Lifecycle/CompanionActivation.h"

#include "PlumoraApp/Access/AccessModel.h"
#include "PlumoraApp/Account/AccountModel.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Companion/Lifecycle/CompanionLifecyclePorts.h"
#include "PlumoraApp/Companion/Lifecycle/CompanionSwapChoreography.h"
#include "PlumoraApp/Companion/Selection/CompanionPackSelection.h"
#include "PlumoraApp/Menu/MenuRoutingModel.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraApp/ShellHosts/OverlayHost.h"
#include "PlumoraAppSupport/Diagnostics/PlumoraDiagnosticsStore.h"
#include "PlumoraServices/Analytics/PostHogAnalyticsService.h"

#include <algorithm>

namespace plumora {

namespace {

std::optional<CompanionPack> findPack(const std::vector<CompanionPack>& packs, const QString& companionID)
{
    const auto found = std::find_if(packs.begin(), packs.end(),
                                    [&](const CompanionPack& pack) { return pack.id() == companionID; });
    return found == packs.end() ? std::nullopt : std::optional<CompanionPack>(*found);
}

} // namespace

CompanionActivation::CompanionActivation(const Parts& parts, QObject* parent)
    : QObject(parent), m_parts(parts),
      m_collapse(parts.clock, this, QStringLiteral("companion selector collapse"))
{
    connect(&m_parts.swap, &CompanionSwapChoreography::companionSwapRunningChanged, this,
            &CompanionActivation::companionSwapRunningChanged);
}

CompanionActivation::~CompanionActivation() = default;

bool CompanionActivation::companionSwapRunning() const
{
    return m_parts.swap.companionSwapRunning();
}

std::vector<CompanionSwitcherMenu::Choice> CompanionActivation::companionChoices() const
{
    const auto& roster = m_parts.scene.companionRoster();
    if (!m_parts.access.companionFeaturesUnlocked() || roster.size() < 2)
        return {};
    const CompanionPack* active = m_parts.scene.selectedPack();
    std::vector<Choice> choices;
    for (const CompanionPack& pack : roster)
        choices.push_back({pack.id(), pack.displayName(), active && active->id() == pack.id()});
    return choices;
}

std::optional<CompanionPack> CompanionActivation::packWithID(const QString& companionID) const
{
    return findPack(m_parts.scene.packs(), companionID);
}

std::optional<CompanionPack> CompanionActivation::rosterPackWithID(const QString& companionID) const
{
    return findPack(m_parts.scene.companionRoster(), companionID);
}

bool CompanionActivation::isCompanionPackAvailable(const CompanionPack& pack) const
{
    return m_parts.selection.companionAvailabilityPolicy().isEnabled(pack);
}

void CompanionActivation::presentRegistrationGate()
{
    m_parts.account.presentRegistrationGate(QStringLiteral("Create an account to switch companions."), true,
                                            false);
}

void CompanionActivation::activateCompanion(const QString& companionID)
{
    if (!m_parts.access.companionFeaturesUnlocked()) {
        presentRegistrationGate();
        return;
    }
    if (companionSwapRunning()) {
        m_parts.status.setStatusMessage(QStringLiteral("Still switching companions…"));
        return;
    }
    const std::optional<CompanionPack> pack = packWithID(companionID);
    if (!pack)
        return;
    m_parts.menu.setMenuCompanionSwitcherExpanded(false);
    dismissCompanionSelector();
    if (const CompanionPack* active = m_parts.scene.selectedPack(); active && active->id() == pack->id()) {
        m_parts.status.setStatusMessage(pack->displayName() + QStringLiteral(" is already active"));
        return;
    }
    reportCompanionSwitched(pack->id());
    Q_EMIT companionSwitchStarting();
    m_parts.swap.startCompanionSwap(*pack);
}

void CompanionActivation::reportCompanionSwitched(const QString& companionID)
{
    // The service sends nothing without a project token.
    if (m_parts.analytics)
        m_parts.analytics->captureCompanionSwitched(companionID);
    if (m_parts.diagnostics)
        m_parts.diagnostics->record(PlumoraDiagnosticsLogLevel::info, QStringLiteral("companion"),
                                    QStringLiteral("companion_switched"),
                                    DiagnosticsMetadata{{QStringLiteral("companion_id"), companionID}});
}

void CompanionActivation::toggleMenuCompanionSwitcher()
{
    if (!m_parts.access.companionFeaturesUnlocked()) {
        presentRegistrationGate();
        return;
    }
    // The user is asked to choose: the switcher stays open for it.
    if (m_parts.picker.companionSelectionPromptActive()) {
        m_parts.menu.setMenuCompanionSwitcherExpanded(true);
        return;
    }
    if (m_parts.scene.companionRoster().size() >= 2 && !companionSwapRunning())
        m_parts.menu.setMenuCompanionSwitcherExpanded(!m_parts.menu.menuCompanionSwitcherExpanded());
}

void CompanionActivation::activateCompanionFromMenuCard(const QString& companionID)
{
    const std::optional<CompanionPack> pack = rosterPackWithID(companionID);
    if (!pack)
        return;
    const QString unavailable = pack->displayName() + QStringLiteral(" is unavailable in this build");
    // The picker before the sign-in takes every card, for a guest too.
    if (m_parts.picker.preAuthCompanionSelectionActive()) {
        if (!isCompanionPackAvailable(*pack))
            m_parts.status.setStatusMessage(unavailable);
        else
            m_parts.picker.chooseCompanionInPreAuthSelection(*pack);
        return;
    }
    if (!m_parts.access.companionFeaturesUnlocked()) {
        presentRegistrationGate();
        return;
    }
    if (!isCompanionPackAvailable(*pack)) {
        m_parts.status.setStatusMessage(unavailable);
        return;
    }
    if (m_parts.picker.companionSelectionPromptActive()) {
        m_parts.picker.askToConfirmCompanion(pack->id());
        return;
    }
    if (m_parts.scene.companionRoster().size() >= 2) {
        m_parts.menu.setMenuCompanionSwitcherExpanded(false);
        activateCompanion(pack->id());
    }
}

void CompanionActivation::activateCompanionFromSelector(const QString& companionID)
{
    const std::optional<CompanionPack> pack = rosterPackWithID(companionID);
    if (!pack)
        return;
    if (!isCompanionPackAvailable(*pack)) {
        m_parts.status.setStatusMessage(pack->displayName() +
                                        QStringLiteral(" is unavailable in this build"));
        return;
    }
    if (const CompanionPack* active = m_parts.scene.selectedPack(); active && active->id() == pack->id()) {
        dismissCompanionSelector();
        m_parts.status.setStatusMessage(pack->displayName() + QStringLiteral(" is already active"));
        return;
    }
    MenuRoutingModel& menu = m_parts.menu;
    if (menu.companionSelectorPresented()) {
        menu.setCompanionSelectorPresented(false);
        scheduleCompanionSelectorOverlayCollapse(pack->id());
    } else if (menu.companionSelectorOverlayPromoted()) {
        scheduleCompanionSelectorOverlayCollapse(pack->id());
    } else {
        activateCompanion(pack->id());
    }
}

void CompanionActivation::presentCompanionSelector()
{
    m_parts.menu.setCompanionSelectorPresented(true);
    setCompanionSelectorOverlayPromoted(true);
}

bool CompanionActivation::companionSelectorEntryOffered() const
{
    return m_parts.menu.devTabEnabled();
}

void CompanionActivation::dismissCompanionSelector()
{
    MenuRoutingModel& menu = m_parts.menu;
    if (menu.companionSelectorPresented()) {
        menu.setCompanionSelectorPresented(false);
        scheduleCompanionSelectorOverlayCollapse(std::nullopt);
    } else if (menu.companionSelectorOverlayPromoted()) {
        scheduleCompanionSelectorOverlayCollapse(std::nullopt);
    }
}

void CompanionActivation::dismissCompanionSelectorImmediately()
{
    MenuRoutingModel& menu = m_parts.menu;
    if (!menu.companionSelectorPresented() && !menu.companionSelectorOverlayPromoted())
        return;
    menu.setCompanionSelectorPresented(false);
    m_collapse.cancel();
    setCompanionSelectorOverlayPromoted(false);
}

void CompanionActivation::scheduleCompanionSelectorOverlayCollapse(const std::optional<QString>& activating)
{
    // Starting a new collapse cancels the old one and its pending activation.
    m_collapse.start([this, activating](TaskContext context) {
        return collapseSelectorOverlay(std::move(context), activating);
    });
}

QCoro::Task<> CompanionActivation::collapseSelectorOverlay(TaskContext context,
                                                           std::optional<QString> activating)
{
    co_await context.sleepTolerant(seconds(selectorCollapseSeconds));
    if (context.isCancelled())
        co_return;
    // Reopened meanwhile: the overlay stays promoted and nothing is activated.
    if (m_parts.menu.companionSelectorPresented())
        co_return;
    setCompanionSelectorOverlayPromoted(false);
    if (activating)
        activateCompanion(*activating);
}

void CompanionActivation::setCompanionSelectorOverlayPromoted(bool promoted)
{
    if (m_parts.menu.companionSelectorOverlayPromoted() == promoted)
        return;
    m_parts.menu.setCompanionSelectorOverlayPromoted(promoted);
    m_parts.overlay.rebuildOverlay();
}

} // namespace plumora
