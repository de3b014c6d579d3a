#pragma once

#include "PlumoraApp/Menu/Pages/Home/CompanionSwitcherTiles.h"

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace plumora {

class NookCustomizationActions;
class NookPresentationModel;

class AppStatusModel;
class CompanionActivation;
class GlassTheme;
class CompanionChooseConfirmPort;
class CompanionPack;
class CompanionNormalizedPreviewCache;
class CompanionPackSelection;
class CompanionSceneModel;
class DailyStreakSession;
class DesktopChatModel;
class DesktopInteractionController;
class MenuRoutingModel;
class OverlayHost;
class RewardGrantQueue;
class PlacementModel;
class PlumoraUpdater;
class RealtimeVoiceController;
class ShopStateModel;
class ShopWalletLoader;
class UserStateModel;
class VoiceSessionSurface;

// The home page of the menu panel: the active companion's card (name, level, the streak and
// token pills, the switcher button), its switcher grid, its three actions and the update banner.
// Everything the view shows is decided here from the parts it reads; main thread.
class CompanionHomeCardModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("handed in with the home page")
    Q_MOC_INCLUDE("PlumoraApp/DesignSystem/GlassTheme.h")
    // "choose", "switching" or "home".
    Q_PROPERTY(QString mode READ mode NOTIFY cardChanged)
    // The header's title in the choose and switching modes.
    Q_PROPERTY(QString headerTitle READ headerTitle NOTIFY cardChanged)
    Q_PROPERTY(QString companionName READ companionName NOTIFY cardChanged)
    // "Lv 1".
    Q_PROPERTY(QString levelText READ levelText NOTIFY cardChanged)
    Q_PROPERTY(QString streakValue READ streakValue NOTIFY cardChanged)
    // The streak pill takes the streak tint; otherwise the secondary glass ink.
    Q_PROPERTY(bool streakLit READ streakLit NOTIFY cardChanged)
    Q_PROPERTY(QString streakTooltip READ streakTooltip NOTIFY cardChanged)
    Q_PROPERTY(QString tokenValue READ tokenValue NOTIFY cardChanged)
    // The token pill opens the Shop only where its tab shows; elsewhere it is a plain count.
    Q_PROPERTY(bool shopOpens READ shopOpens NOTIFY cardChanged)
    Q_PROPERTY(QString switcherHelpText READ switcherHelpText NOTIFY cardChanged)
    Q_PROPERTY(bool switcherEnabled READ switcherEnabled NOTIFY cardChanged)
    Q_PROPERTY(bool switcherActive READ switcherActive NOTIFY cardChanged)
    // A companion change runs: the button shows progress and the tiles take no clicks.
    Q_PROPERTY(bool swapRunning READ swapRunning NOTIFY cardChanged)
    // A downloaded update waits: the banner shows with this text.
    Q_PROPERTY(bool updateBannerVisible READ updateBannerVisible NOTIFY cardChanged)
    Q_PROPERTY(QString updateBannerText READ updateBannerText NOTIFY cardChanged)
    // The talk button: shown while the selected companion can hold a voice conversation.
    Q_PROPERTY(bool talkShown READ talkShown NOTIFY cardChanged)
    Q_PROPERTY(QString talkTitle READ talkTitle NOTIFY cardChanged)
    Q_PROPERTY(QString talkSymbol READ talkSymbol NOTIFY cardChanged)
    Q_PROPERTY(QString talkKeyHint READ talkKeyHint NOTIFY cardChanged)
    Q_PROPERTY(QString talkAccessibleName READ talkAccessibleName NOTIFY cardChanged)
    Q_PROPERTY(QString talkHelpText READ talkHelpText NOTIFY cardChanged)
    Q_PROPERTY(double talkFillOpacity READ talkFillOpacity NOTIFY cardChanged)
    // The chat and nook buttons.
    Q_PROPERTY(QString chatKeyHint READ chatKeyHint CONSTANT)
    Q_PROPERTY(QString chatAccessibleName READ chatAccessibleName NOTIFY cardChanged)
    Q_PROPERTY(QString chatHelpText READ chatHelpText NOTIFY cardChanged)
    Q_PROPERTY(QString nookHelpText READ nookHelpText NOTIFY cardChanged)
    // The switcher grid's sections.
    Q_PROPERTY(plumora::CompanionSwitcherSectionList* sections READ sections CONSTANT)
    // A companion picked in the onboarding waits for confirmation: the card lays the
    // choose-confirm card over itself, asking this.
    Q_PROPERTY(bool chooseConfirmShown READ chooseConfirmShown NOTIFY chooseConfirmChanged)
    Q_PROPERTY(QString chooseConfirmQuestion READ chooseConfirmQuestion NOTIFY chooseConfirmChanged)

public:
    struct Parts
    {
        MenuRoutingModel& menu;
        CompanionSceneModel& scene;
        const CompanionPackSelection& selection;
        CompanionActivation& activation;
        const UserStateModel& userState;
        const ShopStateModel& shop;
        const DailyStreakSession& streak;
        const RewardGrantQueue& rewardGrants;
        ShopWalletLoader& wallet;
        const AppStatusModel& status;
        const DesktopChatModel& chat;
        DesktopInteractionController& interaction;
        const PlacementModel& placement;
        CompanionNormalizedPreviewCache& previews;
        // The nook's expansion and editing, for "Open Nook".
        NookPresentationModel& nookPresentation;
        NookCustomizationActions& nookActions;
        // The chat button opens the chat through it.
        OverlayHost& overlay;
        // The onboarding, which parks a picked companion for confirmation (the relay its
        // composition joins, built after this model). It tells `chooseConfirmChanged` when its
        // parked companion changes.
        CompanionChooseConfirmPort& chooseConfirm;
        // Installs a downloaded update; null where the program cannot update itself.
        PlumoraUpdater* updater = nullptr;
        // The voice conversation the talk button starts and ends; null while the voice agent
        // is off, and then the button does not show.
        RealtimeVoiceController* realtimeVoice = nullptr;
        // Either voice conversation, for the button's face.
        const VoiceSessionSurface* voiceSession = nullptr;
    };

    // Every part outlives the model.
    explicit CompanionHomeCardModel(const Parts& parts, QObject* parent = nullptr);
    ~CompanionHomeCardModel() override;

    QString mode() const;
    QString headerTitle() const;
    QString companionName() const;
    QString levelText() const;
    QString streakValue() const;
    bool streakLit() const;
    QString streakTooltip() const;
    QString tokenValue() const;
    QString switcherHelpText() const;
    bool switcherEnabled() const;
    bool switcherActive() const;
    bool swapRunning() const;
    bool updateBannerVisible() const;
    QString updateBannerText() const;
    bool talkShown() const;
    // A realtime conversation runs, or hands-free listening in the chat.
    bool voiceActive() const;
    QString talkTitle() const;
    QString talkSymbol() const;
    QString talkKeyHint() const;
    QString talkAccessibleName() const;
    QString talkHelpText() const;
    double talkFillOpacity() const;
    QString chatKeyHint() const;
    QString chatAccessibleName() const;
    QString chatHelpText() const;
    QString nookHelpText() const;
    CompanionSwitcherSectionList* sections() const { return m_sections.get(); }
    bool chooseConfirmShown() const { return chooseConfirmPack() != nullptr; }
    QString chooseConfirmQuestion() const;
    // The roster's pack the onboarding parked, if the roster has it.
    const CompanionPack* chooseConfirmPack() const;

    // The switcher button.
    Q_INVOKABLE void toggleSwitcher();
    // A switcher tile.
    Q_INVOKABLE void activateCompanion(const QString& packID);
    // The token pill: the shop tab, when it shows.
    bool shopOpens() const;
    Q_INVOKABLE void openShop();
    // The update banner.
    Q_INVOKABLE void installUpdate();
    // The talk button: ends the voice conversation that runs, starts one otherwise.
    Q_INVOKABLE void toggleVoice();
    // The chat button: closes the panel and opens (or closes) the desktop chat at once.
    Q_INVOKABLE void openChat();
    // The nook button: sends a companion on the desktop to the nook, and closes the panel once
    // it is on its way.
    Q_INVOKABLE void openNook();
    // The choose-confirm card's "Confirm" (also Return) and its "No" or backdrop click.
    Q_INVOKABLE void confirmChosenCompanion();
    Q_INVOKABLE void dismissChosenCompanion();
    // Brand blue's opacity in the "Confirm" fill.
    Q_INVOKABLE double chooseConfirmFillOpacity(bool reduceTransparency) const;
    // The confirm card's base for the panel's glass `theme`.
    Q_INVOKABLE QColor chooseConfirmCardBase(plumora::GlassTheme* theme) const;

Q_SIGNALS:
    void cardChanged();
    // The chat and nook buttons close the tray's panel; the shell connects it to its panel.
    void menuPanelCloseRequested();
    void chooseConfirmChanged();

private:
    void rebuildSections();

    Parts m_parts;
    std::unique_ptr<CompanionSwitcherSectionList> m_sections;
};

} // namespace plumora
