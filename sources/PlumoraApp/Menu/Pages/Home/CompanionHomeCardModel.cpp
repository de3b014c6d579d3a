#include "PlumoraApp/Menu/Pages/Home/CompanionHomeCardModel.h"

#include "PlumoraApp/Nook/NookCustomizationActions.h"
#include "PlumoraApp/Nook/NookPresentationModel.h"

#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Companion/Lifecycle/CompanionActivation.h"
#include "PlumoraApp/Companion/Selection/CompanionPackSelection.h"
#include "PlumoraApp/DesignSystem/GlassTheme.h"
#include "PlumoraApp/Desktop/Interaction/DesktopInteractionController.h"
#include "PlumoraApp/Desktop/Placement/PlacementModel.h"
#include "PlumoraApp/Menu/MenuRoutingModel.h"
#include "PlumoraApp/Menu/MenuSurfaceState.h"
#include "PlumoraApp/Menu/Pages/Home/CompanionChooseConfirmPort.h"
#include "PlumoraApp/Menu/Pages/Home/CompanionHomeCardText.h"
#include "PlumoraApp/Menu/Pages/Home/CompanionSwitcherSections.h"
#include "PlumoraApp/Rendering/Preview/CompanionNormalizedPreviewCache.h"
#include "PlumoraApp/Rewards/DailyStreakSession.h"
#include "PlumoraApp/Rewards/RewardGrantQueue.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraApp/ShellHosts/OverlayHost.h"
#include "PlumoraApp/Shop/ShopStateModel.h"
#include "PlumoraApp/Shop/ShopWalletLoader.h"
#include "PlumoraApp/UserState/UserStateModel.h"
#include "PlumoraApp/Voice/RealtimeVoiceController.h"
#include "PlumoraApp/Voice/VoiceSessionSurface.h"
#include "PlumoraCompanionKit/Models/CompanionPack.h"
#include "PlumoraServices/Updater/PlumoraUpdater.h"

namespace plumora {

namespace Text = CompanionHomeCardText;
namespace Sections = CompanionSwitcherSections;

namespace {

QString modeName(Text::Mode mode)
{
    switch (mode) {
    case Text::Mode::choose:
        return QStringLiteral("choose");
    case Text::Mode::switching:
        return QStringLiteral("switching");
    case Text::Mode::home:
        break;
    }
    return QStringLiteral("home");
}

} // namespace

CompanionHomeCardModel::CompanionHomeCardModel(const Parts& parts, QObject* parent)
    : QObject(parent), m_parts(parts), m_sections(std::make_unique<CompanionSwitcherSectionList>())
{
    const auto changed = [this] { Q_EMIT cardChanged(); };
    const auto rosterChanged = [this] {
        rebuildSections();
        Q_EMIT cardChanged();
    };
    MenuRoutingModel& menu = m_parts.menu;
    connect(&menu, &MenuRoutingModel::menuCompanionSwitcherExpandedChanged, this, changed);
    connect(&menu, &MenuRoutingModel::menuTabsChanged, this, changed);
    // The token pill is only as fresh as the wallet: the card asks for it each time it shows.
    const auto refreshWalletIfShown = [this] {
        if (m_parts.menu.menuPresented() &&
            m_parts.menu.activeMenuRoute() == PlumoraMenuRoute::ofTab(PlumoraMenuTab::home))
            m_parts.wallet.refreshWallet(false);
    };
    connect(&menu, &MenuRoutingModel::menuPresentedChanged, this, refreshWalletIfShown);
    connect(&menu, &MenuRoutingModel::activeMenuRouteChanged, this, refreshWalletIfShown);
    connect(menu.surfaceState(), &MenuSurfaceState::voiceHotkeyChordChanged, this, changed);
    if (RealtimeVoiceController* voice = m_parts.realtimeVoice)
        connect(voice, &RealtimeVoiceController::activeChanged, this, changed);
    if (const VoiceSessionSurface* session = m_parts.voiceSession)
        connect(session, &VoiceSessionSurface::changed, this, changed);
    CompanionSceneModel& scene = m_parts.scene;
    connect(&scene, &CompanionSceneModel::companionRosterChanged, this, rosterChanged);
    connect(&scene, &CompanionSceneModel::companionRosterChanged, this,
            &CompanionHomeCardModel::chooseConfirmChanged);
    connect(&scene, &CompanionSceneModel::selectedPackChanged, this, rosterChanged);
    connect(&scene, &CompanionSceneModel::companionPreviewImageChanged, this,
            &CompanionHomeCardModel::rebuildSections);
    connect(&m_parts.userState, &UserStateModel::progressionStateByUserKeyChanged, this, changed);
    connect(&m_parts.userState, &UserStateModel::careStateByUserKeyChanged, this, rosterChanged);
    connect(&m_parts.userState, &UserStateModel::stateUserKeyChanged, this, rosterChanged);
    connect(&m_parts.shop, &ShopStateModel::tokenBalanceChanged, this, changed);
    connect(&m_parts.streak, &DailyStreakSession::stateByUserKeyChanged, this, changed);
    connect(&m_parts.rewardGrants, &RewardGrantQueue::ledgersChanged, this, changed);
    connect(&m_parts.status, &AppStatusModel::updateAvailabilityChanged, this, changed);
    connect(&m_parts.activation, &CompanionActivation::companionSwapRunningChanged, this, changed);
    connect(&m_parts.previews, &CompanionNormalizedPreviewCache::imageReady, this,
            [this](const QString& packID) {
                if (const std::optional<QImage> picture = m_parts.previews.knownImage(packID);
                    picture && !picture->isNull())
                    m_sections->setPicture(packID, *picture);
            });
    rebuildSections();
}

CompanionHomeCardModel::~CompanionHomeCardModel() = default;

QString CompanionHomeCardModel::mode() const
{
    return modeName(Text::mode(m_parts.menu.preAuthCompanionSelectionActive(),
                               m_parts.menu.menuCompanionSwitcherExpanded()));
}

QString CompanionHomeCardModel::headerTitle() const
{
    return Text::headerTitle(Text::mode(m_parts.menu.preAuthCompanionSelectionActive(),
                                        m_parts.menu.menuCompanionSwitcherExpanded()));
}

QString CompanionHomeCardModel::companionName() const
{
    return m_parts.chat.companionName();
}

QString CompanionHomeCardModel::levelText() const
{
    const QString companion = m_parts.userState.activeProgressionCompanionID();
    return Text::levelText(int(m_parts.userState.companionProgressionState(companion).level));
}

QString CompanionHomeCardModel::streakValue() const
{
    return Text::streakPill(m_parts.streak.countForViews(), m_parts.streak.isTodayRecorded()).value;
}

bool CompanionHomeCardModel::streakLit() const
{
    return Text::streakPill(m_parts.streak.countForViews(), m_parts.streak.isTodayRecorded()).lit;
}

QString CompanionHomeCardModel::streakTooltip() const
{
    return Text::streakPill(m_parts.streak.countForViews(), m_parts.streak.isTodayRecorded()).tooltip;
}

// Tokens a finished quest granted count at once, before the backend confirms them.
QString CompanionHomeCardModel::tokenValue() const
{
    return Text::tokenValue(m_parts.shop.tokenBalance(), m_parts.rewardGrants.pendingTokenDeltaForViews());
}

QString CompanionHomeCardModel::switcherHelpText() const
{
    return Text::switcherButton(qsizetype(m_parts.scene.companionRoster().size()),
                                qsizetype(m_parts.scene.packs().size()), companionName(),
                                m_parts.menu.menuCompanionSwitcherExpanded(), swapRunning())
        .helpText;
}

bool CompanionHomeCardModel::switcherEnabled() const
{
    return m_parts.scene.companionRoster().size() >= 2;
}

bool CompanionHomeCardModel::switcherActive() const
{
    return m_parts.menu.menuCompanionSwitcherExpanded() || swapRunning();
}

bool CompanionHomeCardModel::swapRunning() const
{
    return m_parts.activation.companionSwapRunning();
}

bool CompanionHomeCardModel::updateBannerVisible() const
{
    return Text::updateBannerText(m_parts.status.updateAvailability()).has_value();
}

QString CompanionHomeCardModel::updateBannerText() const
{
    return Text::updateBannerText(m_parts.status.updateAvailability()).value_or(QString());
}

bool CompanionHomeCardModel::talkShown() const
{
    return m_parts.realtimeVoice && m_parts.realtimeVoice->selectedPackSupportsRealtimeVoice();
}

bool CompanionHomeCardModel::voiceActive() const
{
    return (m_parts.realtimeVoice && m_parts.realtimeVoice->isActive()) ||
           (m_parts.voiceSession && m_parts.voiceSession->speechCaptureVoiceSessionActive());
}

QString CompanionHomeCardModel::talkTitle() const
{
    return Text::talkButton(companionName(), voiceActive(), m_parts.menu.surfaceState()->voiceHotkeyChord())
        .title;
}

QString CompanionHomeCardModel::talkSymbol() const
{
    return Text::talkButton(companionName(), voiceActive(), m_parts.menu.surfaceState()->voiceHotkeyChord())
        .symbol;
}

QString CompanionHomeCardModel::talkKeyHint() const
{
    return Text::shortChordHint(m_parts.menu.surfaceState()->voiceHotkeyChord());
}

QString CompanionHomeCardModel::talkAccessibleName() const
{
    return Text::talkButton(companionName(), voiceActive(), m_parts.menu.surfaceState()->voiceHotkeyChord())
        .accessibleName;
}

QString CompanionHomeCardModel::talkHelpText() const
{
    return Text::talkButton(companionName(), voiceActive(), m_parts.menu.surfaceState()->voiceHotkeyChord())
        .helpText;
}

double CompanionHomeCardModel::talkFillOpacity() const
{
    return Text::talkButton(companionName(), voiceActive(), m_parts.menu.surfaceState()->voiceHotkeyChord())
        .fillOpacity;
}

void CompanionHomeCardModel::toggleVoice()
{
    if (m_parts.realtimeVoice)
        m_parts.realtimeVoice->toggle();
}

QString CompanionHomeCardModel::chatKeyHint() const
{
    return QString::fromUtf8(Text::chatKeyHint);
}

QString CompanionHomeCardModel::chatAccessibleName() const
{
    return Text::chatAccessibleName(companionName());
}

QString CompanionHomeCardModel::chatHelpText() const
{
    return Text::chatHelpText(companionName());
}

QString CompanionHomeCardModel::nookHelpText() const
{
    return Text::nookHelpText(companionName());
}

const CompanionPack* CompanionHomeCardModel::chooseConfirmPack() const
{
    const std::optional<QString> packID = m_parts.chooseConfirm.companionAwaitingConfirmation();
    if (!packID)
        return nullptr;
    for (const CompanionPack& pack : m_parts.scene.companionRoster())
        if (pack.id() == *packID)
            return &pack;
    return nullptr;
}

QString CompanionHomeCardModel::chooseConfirmQuestion() const
{
    const CompanionPack* pack = chooseConfirmPack();
    return pack ? Text::chooseConfirmQuestion(pack->displayName()) : QString();
}

void CompanionHomeCardModel::confirmChosenCompanion()
{
    const CompanionPack* pack = chooseConfirmPack();
    if (!pack)
        return;
    // A copy: the roster may change once the companion is chosen.
    const CompanionPack chosen = *pack;
    m_parts.chooseConfirm.confirmCompanion(chosen);
}

void CompanionHomeCardModel::dismissChosenCompanion()
{
    m_parts.chooseConfirm.dismissCompanionConfirmation();
}

double CompanionHomeCardModel::chooseConfirmFillOpacity(bool reduceTransparency) const
{
    return Text::chooseConfirmFillOpacity(reduceTransparency);
}

QColor CompanionHomeCardModel::chooseConfirmCardBase(GlassTheme* theme) const
{
    return Text::chooseConfirmCardBase(theme ? theme->value() : PlumoraMenuGlassTheme{});
}

void CompanionHomeCardModel::toggleSwitcher()
{
    m_parts.activation.toggleMenuCompanionSwitcher();
}

void CompanionHomeCardModel::activateCompanion(const QString& packID)
{
    if (swapRunning())
        return;
    m_parts.activation.activateCompanionFromMenuCard(packID);
}

bool CompanionHomeCardModel::shopOpens() const
{
    return m_parts.menu.isMenuTabVisible(PlumoraMenuTab::shop);
}

void CompanionHomeCardModel::openShop()
{
    MenuRoutingModel& menu = m_parts.menu;
    if (!shopOpens())
        return;
    menu.surfaceState()->setHoveredTab(std::nullopt);
    menu.setActiveMenuTab(PlumoraMenuTab::shop);
}

void CompanionHomeCardModel::installUpdate()
{
    if (m_parts.updater)
        m_parts.updater->installNowAndRelaunch();
}

void CompanionHomeCardModel::openChat()
{
    Q_EMIT menuPanelCloseRequested();
    m_parts.overlay.toggleDesktopChatNook();
}

void CompanionHomeCardModel::openNook()
{
    // A companion already in the notch: the panel gives way to the nook, opened for editing.
    if (m_parts.scene.activePlacement() != CompanionPlacement::desktop) {
        Q_EMIT menuPanelCloseRequested();
        m_parts.nookPresentation.setNookExpansionProgress(1.0);
        m_parts.nookActions.toggleNookEditing();
        return;
    }
    m_parts.interaction.routeDesktopCompanionToNook();
    const std::optional<CompanionPlacementTransition>& transition = m_parts.placement.placementTransition();
    if (!transition || transition->direction != CompanionPlacementTransitionDirection::toNotch)
        return;
    // The editor opens once the companion has arrived.
    m_parts.nookPresentation.setPendingNookEditEntry(true);
    Q_EMIT menuPanelCloseRequested();
}

void CompanionHomeCardModel::rebuildSections()
{
    const std::vector<CompanionPack>& roster = m_parts.scene.companionRoster();
    const CompanionPack* selected = m_parts.scene.selectedPack();
    QSet<QString> available;
    for (const CompanionPack& pack : roster)
        if (m_parts.selection.companionAvailabilityPolicy().isEnabled(pack))
            available.insert(pack.id());
    // No coming-soon list is configured in this build.
    const QSet<QString> comingSoon;
    const std::vector<Sections::BrandEntry>& order = Sections::brandOrder();
    const QString smallPack = Sections::smallPreviewPackID(order);

    const auto tileOf = [&](const CompanionPack& pack) {
        CompanionSwitcherTile tile;
        tile.packID = pack.id();
        tile.name = pack.displayName();
        tile.symbolName = pack.previewSymbolName();
        tile.active = selected && selected->id() == pack.id();
        tile.available = available.contains(pack.id());
        const bool isComingSoon = comingSoon.contains(pack.id());
        const Sections::TileLook look =
            Sections::tileLook(tile.available, tile.active, isComingSoon, pack.id() == smallPack);
        tile.dimmed = look.dimmed;
        tile.showsCare = look.showsCare;
        tile.showsUnavailableTag = look.showsUnavailableTag;
        tile.previewSide = look.previewSide;
        tile.previewOffset = look.previewOffset;
        tile.care = int(m_parts.userState.companionCareState(pack.id()).care);
        tile.careColor = Sections::careColor(tile.care);
        tile.accessibleName =
            Sections::tileAccessibilityLabel(pack.displayName(), tile.available, tile.active, isComingSoon);
        if (const std::optional<QImage> known = m_parts.previews.knownImage(pack.id());
            known && !known->isNull())
            tile.picture = *known;
        else if (tile.active)
            tile.picture = m_parts.previews.normalizedLivePreview(m_parts.scene.companionPreviewImage());
        return tile;
    };

    const Sections::RosterSplit split = Sections::splitRoster(roster, available, comingSoon, order);
    std::vector<CompanionSwitcherSectionList::Section> shown;
    for (const Sections::Section& section : split.sections) {
        CompanionSwitcherSectionList::Section out{.title = section.title, .tiles = {}};
        for (const CompanionPack& pack : section.packs)
            out.tiles.push_back(tileOf(pack));
        shown.push_back(std::move(out));
    }
    if (!split.comingSoon.empty()) {
        CompanionSwitcherSectionList::Section out{.title = QStringLiteral("Coming Soon"), .tiles = {}};
        for (const CompanionPack& pack : split.comingSoon)
            out.tiles.push_back(tileOf(pack));
        shown.push_back(std::move(out));
    }
    m_sections->setSections(std::move(shown));
    // Pictures not known yet are read and normalised off the main thread; each lands on its tile.
    m_parts.previews.prepare(roster);
}

} // namespace plumora
