// The settings page on the production composition, offscreen: its sections, the user section,
// the footer's actions, the feedback form and the configurations.

#include "SettingsPageViewFixture.h"

#include "PlumoraApp/Desktop/Subsystem/DesktopSubsystemParts.h"
#include "PlumoraPlatformKit/Pasteboard/SimPasteboard.h"

namespace plumora::testing {
namespace {

TEST_F(SettingsPageView, TheSettingsRouteShowsThePageOverItsModel)
{
    model = std::make_unique<AppModel>(environment());
    MenuPageRegistry& pages = *model->menuParts().menu->pageRegistry();
    const QUrl url = pages.pageUrl(QStringLiteral("settings"));
    EXPECT_EQ(url, QUrl("qrc:/qt/qml/Plumora/Menu/Pages/Settings/SettingsPage.qml"));
    EXPECT_EQ(pages.pageModel(url), model->settingsPageParts().page.get());
}

TEST_F(SettingsPageView, AGuestSeesTheCaptionTheUserSectionWithSignInAndTheFooter)
{
    show();
    EXPECT_EQ(text("settingsCaption"), QStringLiteral("SETTINGS"));
    EXPECT_EQ(sectionTitles(), QStringList{"User"});
    EXPECT_TRUE(shows("settingsUserAvatar"));
    EXPECT_TRUE(shows("signInRoutePage"));
    EXPECT_TRUE(shows("settingsFeedbackButton"));
    EXPECT_TRUE(shows("settingsShutDownButton"));
    EXPECT_TRUE(shows("settingsUpdateButton"));
    EXPECT_FALSE(shows("settingsLogOutButton"));
    EXPECT_FALSE(shows("settingsDevEntry"));
    EXPECT_EQ(texts("footerButtonTitle"), (QStringList{"Send Feedback", "Shut Down", "Check for Updates"}));
}

TEST_F(SettingsPageView, SigningInAddsTheGroupAndLogOutAndSigningOutTakesThemAway)
{
    show();
    signIn();
    EXPECT_EQ(sectionTitles(), (QStringList{"Ada", "Permissions", "Notifications", "Reminders",
                                            "Configurations", "Integrations"}));
    EXPECT_TRUE(shows("settingsLogOutButton"));
    EXPECT_FALSE(shows("signInRoutePage"));

    click("settingsLogOutButton");
    ASSERT_TRUE(view.waitFor([this] { return !model->stateParts().access->isAuthenticated(); }));
    EXPECT_EQ(sectionTitles(), QStringList{"User"});
    EXPECT_FALSE(shows("settingsLogOutButton"));
    EXPECT_EQ(surfaceState().settingsExpandedSection(), SettingsAccordionSection::user);
}

TEST_F(SettingsPageView, OnASmallScreenTheOpenPermissionsScrollAndTheWheelReachesLogOut)
{
    // 1280 by 800 under a 24-pixel top panel, and the panel as tall as that screen lets it be.
    const ScreenInfo screen =
        SimScreenProvider::makeScreen(QStringLiteral("main"), QRectF(0, 0, 1280, 800), EdgeInsets{.top = 24});
    static_cast<SimScreenProvider&>(*platform.screens).setScreens({screen});
    show({QStringLiteral("fablewisp")}, int(PlumoraMenuMetrics::maximumMenuHeight(screen)), true);
    signIn();
    surfaceState().setSettingsExpandedSection(SettingsAccordionSection::permissions);
    QQuickItem* logOut = item("settingsLogOutButton");
    QQuickItem* page = item("settingsPage");
    QQuickItem* scroller = item("settingsScroller");
    ASSERT_TRUE(logOut && page);
    ASSERT_NE(scroller, nullptr) << "the page does not scroll";
    ASSERT_TRUE(view.waitFor([&] { return scroller->property("interactive").toBool(); }))
        << "the open section fits: nothing to scroll";
    EXPECT_LE(page->height(), model->menuParts().menu->lifecycle()->tabContentRoom())
        << "the page outgrows the panel";
    EXPECT_FALSE(wholeInView(logOut)) << "Log Out shows without scrolling";

    const QRectF pageShown = visiblePart(page);
    for (int notch = 0; notch < 40 && !wholeInView(logOut); ++notch) {
        wheelDown(pageShown.center());
        ASSERT_TRUE(view.waitFor([&] { return !scroller->property("moving").toBool(); }));
    }
    ASSERT_TRUE(wholeInView(logOut)) << "the wheel never brought Log Out into the panel";
    EXPECT_TRUE(wholeInView(item("settingsUpdateButton")));

    click(logOut);
    EXPECT_TRUE(view.waitFor([this] { return !model->stateParts().access->isAuthenticated(); }))
        << "Log Out was not hit";
}

TEST_F(SettingsPageView, CheckForUpdatesClosesTheOpenPanelThenAsksTheUpdatersEngine)
{
    CountingUpdateEngine* engine = nullptr;
    updater = std::make_unique<PlumoraUpdater>(
        clock,
        PlumoraUpdater::HostFacts{.environment = {},
                                  .bundleIdentifier = QStringLiteral("app.fablewisp.Fablewisp"),
                                  .buildVersion = QStringLiteral("12"),
                                  .feedURL = QStringLiteral("https://updates.example/feed.json"),
                                  .publicEDKey = QStringLiteral("a2V5")},
        [&engine](UpdateEngineDelegate&) {
            auto made = std::make_unique<CountingUpdateEngine>();
            engine = made.get();
            return made;
        });
    ASSERT_NE(engine, nullptr);
    show();
    PanelCloses panel;
    connectMenuPanelRequests(*model, panel, panel);
    model->menuParts().menu->setMenuPresented(true);
    ASSERT_TRUE(model->settingsParts().status->canCheckForUpdates());

    click("settingsUpdateButton");
    EXPECT_EQ(panel.closes, 1) << "the updater's window would open behind the panel";
    EXPECT_EQ(engine->checks, 1);
    EXPECT_EQ(model->settingsParts().status->statusMessage(), QStringLiteral("Checking for updates…"));
}

TEST_F(SettingsPageView, LogOutIgnoresClicksWhileASignInRuns)
{
    show();
    signIn();
    model->accountParts().account->profileAuth()->setPending(true);
    EXPECT_DOUBLE_EQ(item("settingsLogOutButton")->opacity(), 0.56);
    click("settingsLogOutButton");
    EXPECT_TRUE(model->stateParts().access->isAuthenticated());
}

TEST_F(SettingsPageView, TheEditIconFocusesTheNameFieldUntilADraftDiffersThenShowsTheSave)
{
    show();
    signIn();
    ProfileAuthController& profileAuth = *model->accountParts().account->profileAuth();
    profileAuth.setDisplayNameDraft(QStringLiteral(" Ada "));
    page().editProfile();
    EXPECT_EQ(surfaceState().focusedField(), PlumoraMenuSurface::FocusField::displayName);
    EXPECT_TRUE(page().editIconLook().isActive);
    EXPECT_EQ(page().editIconLook().symbol, QStringLiteral("square.and.pencil"));

    profileAuth.setDisplayNameDraft(QStringLiteral("Grace"));
    EXPECT_EQ(page().editIconLook().symbol, QStringLiteral("checkmark.circle.fill"));
}

TEST_F(SettingsPageView, OnlyAnOpenSectionBuildsItsBody)
{
    show();
    signIn();
    surfaceState().setSettingsExpandedSection(SettingsAccordionSection::reminders);
    EXPECT_TRUE(shows("settingsRemindersSection"));
    EXPECT_EQ(text("remindersEmpty"), QStringLiteral("Nothing scheduled."));
    EXPECT_EQ(item("settingsConfigurationsSection"), nullptr);

    // A tap on the open header closes it; another header opens alone.
    click(sectionHeader(QStringLiteral("reminders")));
    EXPECT_EQ(surfaceState().settingsExpandedSection(), std::nullopt);
    EXPECT_EQ(item("settingsRemindersSection"), nullptr);
    page().tapSection(QStringLiteral("configurations"));
    EXPECT_TRUE(shows("settingsConfigurationsSection"));
    EXPECT_EQ(item("settingsRemindersSection"), nullptr);
}

TEST_F(SettingsPageView, RemindersListSoonestFirstWithADividerBetween)
{
    show();
    signIn();
    surfaceState().setSettingsExpandedSection(SettingsAccordionSection::reminders);
    const QDateTime base(QDate(2026, 3, 14), QTime(9, 0), QTimeZone::utc());
    const ReminderTimeFormatter formatter(QLocale(QLocale::English, QLocale::UnitedStates), QTimeZone::utc());
    page().showReminders({{QUuid::createUuid(), QStringLiteral("later"), 30, base.addSecs(3600)},
                          {QUuid::createUuid(), QStringLiteral("sooner"), std::nullopt, base}},
                         formatter);
    EXPECT_EQ(texts("reminderPrompt"), (QStringList{"sooner", "later"}));
    int visibleDividers = 0;
    for (QQuickItem* divider : shown("reminderDivider"))
        visibleDividers += divider->isVisible() ? 1 : 0;
    EXPECT_EQ(visibleDividers, 1);
    EXPECT_FALSE(shows("remindersEmpty"));
}

TEST_F(SettingsPageView, ARowsDeleteAsksForThatReminderAtOnce)
{
    show();
    signIn();
    surfaceState().setSettingsExpandedSection(SettingsAccordionSection::reminders);
    const QDateTime base(QDate(2026, 3, 14), QTime(9, 0), QTimeZone::utc());
    const ReminderTimeFormatter formatter(QLocale(QLocale::English, QLocale::UnitedStates), QTimeZone::utc());
    const QUuid later = QUuid::createUuid();
    page().showReminders({{later, QStringLiteral("later"), 30, base.addSecs(3600)},
                          {QUuid::createUuid(), QStringLiteral("sooner"), std::nullopt, base}},
                         formatter);
    QSignalSpy deletes(&page(), &SettingsPageModel::reminderDeleteRequested);
    const QList<QQuickItem*> buttons = shown("reminderDelete");
    ASSERT_EQ(buttons.size(), 2);
    click(buttons[1]);
    ASSERT_EQ(deletes.size(), 1) << "no confirmation comes first";
    EXPECT_EQ(deletes[0][0].value<QUuid>(), later);
}

TEST_F(SettingsPageView, TheFeedbackToggleReplacesTheListAndClearsTheLastAttempt)
{
    show();
    signIn();
    surfaceState().setSettingsExpandedSection(SettingsAccordionSection::notifications);
    surfaceState().setBugReportSubmitted(true);
    model->settingsParts().status->setBugReportSubmitError(QStringLiteral("offline"));
    model->settingsParts().status->setBugReportPasteHint(QStringLiteral("pasted"));

    click("settingsFeedbackButton");
    EXPECT_EQ(surfaceState().settingsExpandedSection(), SettingsAccordionSection::bugReport);
    EXPECT_TRUE(sectionTitles().isEmpty());
    EXPECT_FALSE(surfaceState().bugReportSubmitted());
    EXPECT_EQ(model->settingsParts().status->bugReportSubmitError(), std::nullopt);
    EXPECT_EQ(model->settingsParts().status->bugReportPasteHint(), std::nullopt);
    // The diagnostics journal's row under the form; the footer and Log Out stay below.
    EXPECT_TRUE(shows("settingsLogOutButton"));
    EXPECT_EQ(texts("footerButtonTitle").mid(0, 3),
              (QStringList{"Reveal Folder", "Export Bundle", "Settings"}));

    // A spotlight over the form brings back the list with the permissions open.
    model->menuParts().menu->lifecycle()->handlePermissionSpotlightChange(1);
    EXPECT_EQ(surfaceState().settingsExpandedSection(), SettingsAccordionSection::permissions);
    EXPECT_EQ(sectionTitles().size(), 6);

    // The open permissions push the footer below the panel's room.
    surfaceState().setSettingsExpandedSection(SettingsAccordionSection::notifications);
    click("settingsFeedbackButton");
    click("settingsFeedbackButton");
    EXPECT_EQ(surfaceState().settingsExpandedSection(), SettingsAccordionSection::user);
}

// With the feedback form, a guest can send the diagnostics journal too: Export Bundle covers the
// panel with the save dialog until it answers (the journeys reveal and export on the desktop).
TEST_F(SettingsPageView, TheFeedbackFormsDiagnosticsRowRevealsTheJournalAndOpensTheExport)
{
    show();
    EXPECT_FALSE(shows("settingsDiagnosticsRow")) << "only with the form";
    click("settingsFeedbackButton");
    ASSERT_TRUE(shows("settingsDiagnosticsRow"));

    EXPECT_EQ(texts("footerButtonTitle").mid(0, 2), (QStringList{"Reveal Folder", "Export Bundle"}));
    click("settingsExportDiagnosticsButton");
    EXPECT_TRUE(surfaceState().diagnosticsExporterPresented());
    EXPECT_TRUE(model->menuParts().menu->lifecycle()->systemModalPresented());
    page().diagnostics()->finishExport(QUrl());
    EXPECT_FALSE(surfaceState().diagnosticsExporterPresented());
    EXPECT_EQ(model->settingsParts().status->statusMessage(), QStringLiteral("Diagnostics export cancelled"));
}

TEST_F(SettingsPageView, TheSignedInUserSectionShowsTheEditorAndCopiesTheFablewispID)
{
    show();
    PlumoraUserProfile profile{.id = QStringLiteral("user-1"),
                               .email = QStringLiteral("ada@example.com"),
                               .displayName = QStringLiteral("Ada"),
                               .isAuthenticated = true};
    model->stateParts().access->setUserProfile(profile);
    model->stateParts().access->setAppAccessState(PlumoraAppAccessState::disabled());
    ASSERT_TRUE(view.waitFor([this] { return shows("settingsUserSection"); }));
    EXPECT_EQ(text("settingsAccountField"), QStringLiteral("ada@example.com"));
    EXPECT_EQ(text("settingsPublicID"), QStringLiteral("Pending"));
    EXPECT_EQ(text("settingsPublicIDCaption"), QStringLiteral("Assigning your Fablewisp ID..."));
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    click("settingsCopyPublicID");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("before")) << "copied without an ID";

    profile = profile.withPlumoraIdentity(QStringLiteral("Maple"), 42);
    profile.email.reset();
    model->stateParts().access->setUserProfile(profile);
    EXPECT_EQ(text("settingsPublicID"), QStringLiteral("maple#0042"));
    EXPECT_EQ(text("settingsPublicIDCaption"),
              QStringLiteral("Share this with friends so they can add you."));
    EXPECT_EQ(text("settingsAccountField"), QStringLiteral("Connected"));
    click("settingsCopyPublicID");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("maple#0042"));
    EXPECT_EQ(model->settingsParts().status->statusMessage(), QStringLiteral("Copied your Fablewisp ID"));

    // The copy button's hover is the panel's shared one: leaving clears only its own.
    SettingsUserSectionModel& section = *page().userSection();
    section.setCopyHovered(true);
    EXPECT_EQ(surfaceState().hoveredControlID(), QStringLiteral("settings-plumora-id-copy"));
    surfaceState().setHoveredControlID(QStringLiteral("settings-sign-out"));
    section.setCopyHovered(false);
    EXPECT_EQ(surfaceState().hoveredControlID(), QStringLiteral("settings-sign-out"));
}

TEST_F(SettingsPageView, ABlockedAccountSeesWhyAndOnlyASignOut)
{
    show();
    signIn();
    model->stateParts().access->setAppAccessState(
        PlumoraAppAccessState::blocked({.allowedToUseApp = false,
                                        .jurisdiction = QStringLiteral("GB"),
                                        .evaluatedAt = QDateTime::currentDateTimeUtc()}));
    ASSERT_TRUE(view.waitFor([this] { return shows("settingsBlockedMessage"); }));
    EXPECT_EQ(text("settingsBlockedMessage"), model->stateParts().access->appAccessBlockedMessage());
    EXPECT_FALSE(text("settingsBlockedMessage").isEmpty());
    EXPECT_FALSE(shows("settingsDisplayNameField"));
    EXPECT_FALSE(shows("settingsPublicIDRow"));
    EXPECT_TRUE(shows("settingsSignOutIcon"));
}

// The open form as the panel shows it: its text typed into the field.
class FeedbackFormView : public SettingsPageView
{
protected:
    void openTheForm()
    {
        ASSERT_NO_FATAL_FAILURE(show());
        model->menuParts().menu->setMenuPresented(true);
        click("settingsFeedbackButton");
        ASSERT_TRUE(view.waitFor([this] { return shows("settingsFeedbackForm"); }));
    }
    void type(const QString& text)
    {
        click("feedbackText");
        for (const QChar each : text)
            QTest::keyClick(view.window(), each.toLatin1());
    }
    void pressCtrlV() { QTest::keyClick(view.window(), Qt::Key_V, Qt::ControlModifier); }
    // Another program copies: the form attaches from the platform's clipboard, the text field
    // pastes from Qt's, so both hold the copy.
    void copyPicture(const QImage& picture)
    {
        static_cast<SimPasteboard&>(*platform.pasteboard).setImage(picture);
        QGuiApplication::clipboard()->setImage(picture);
    }
    void copyText(const QString& text)
    {
        static_cast<SimPasteboard&>(*platform.pasteboard).setText(text);
        QGuiApplication::clipboard()->setText(text);
    }
    SettingsFeedbackFormModel& form() const { return *page().feedbackForm(); }
    AppStatusModel& status() const { return *model->settingsParts().status; }
};

TEST_F(FeedbackFormView, SubmitWorksOnlyWithTextAndAFailedSendShowsItsErrorInTheForm)
{
    ASSERT_NO_FATAL_FAILURE(openTheForm());
    EXPECT_TRUE(sectionTitles().isEmpty());
    EXPECT_EQ(texts("capsuleTitle").value(0), QStringLiteral("Attach Image"));
    click("feedbackSubmitButton");
    EXPECT_FALSE(status().bugReportSubmitting()) << "a blank report was sent";

    type(QStringLiteral("   "));
    EXPECT_FALSE(form().canSubmit()) << "blanks count as text";
    type(QStringLiteral("The figure sank into the taskbar"));
    EXPECT_EQ(surfaceState().bugReportText(), QStringLiteral("   The figure sank into the taskbar"));
    ASSERT_TRUE(form().canSubmit());
    // This composition has no feedback backend, so the send fails as an unreachable one does.
    click("feedbackSubmitButton");
    ASSERT_TRUE(view.waitFor([this] { return shows("feedbackSubmitError"); }));
    EXPECT_EQ(text("feedbackSubmitError"), QStringLiteral("Couldn't send — please try again"));
    EXPECT_FALSE(form().submitted());
    EXPECT_TRUE(shows("feedbackText")) << "the form gave way to the confirmation after a failure";
}

TEST_F(FeedbackFormView, CtrlVAttachesTheClipboardsImageOnlyWhileTheOpenPanelShowsTheForm)
{
    ASSERT_NO_FATAL_FAILURE(openTheForm());
    type(QStringLiteral("look"));
    QImage picture(6, 4, QImage::Format_ARGB32);
    picture.fill(Qt::blue);
    copyPicture(picture);
    pressCtrlV();
    ASSERT_TRUE(view.waitFor([this] { return shows("feedbackAttachmentChip"); }));
    EXPECT_EQ(form().attachmentName(), QStringLiteral("Pasted Image.png"));
    EXPECT_EQ(surfaceState().bugReportText(), QStringLiteral("look")) << "the paste reached the text";

    click("feedbackAttachmentRemove");
    EXPECT_FALSE(status().bugReportAttachmentName().has_value());
    EXPECT_FALSE(status().bugReportAttachmentData().has_value());

    // Text on the clipboard: the hint, and the paste goes on into the field.
    copyText(QStringLiteral(" pasted"));
    pressCtrlV();
    EXPECT_EQ(form().pasteHint(), QStringLiteral("No image on the clipboard to paste"));
    EXPECT_EQ(surfaceState().bugReportText(), QStringLiteral("look pasted"));
    EXPECT_TRUE(form().attachmentName().isEmpty());

    // The panel closes: the hint goes and pastes are left alone.
    model->menuParts().menu->setMenuPresented(false);
    EXPECT_FALSE(status().bugReportPasteHint().has_value());
    EXPECT_FALSE(form().watchingPastes());
    copyPicture(picture);
    pressCtrlV();
    EXPECT_FALSE(status().bugReportAttachmentName().has_value()) << "a paste was taken with the panel closed";

    // Open again on the form: watched; another section: left alone.
    model->menuParts().menu->setMenuPresented(true);
    surfaceState().setSettingsExpandedSection(SettingsAccordionSection::bugReport);
    ASSERT_TRUE(view.waitFor([this] { return shows("settingsFeedbackForm"); }));
    EXPECT_TRUE(form().watchingPastes());
    surfaceState().setSettingsExpandedSection(SettingsAccordionSection::user);
    ASSERT_TRUE(view.waitFor([this] { return !shows("settingsFeedbackForm"); }));
    EXPECT_FALSE(form().watchingPastes());
    pressCtrlV();
    EXPECT_FALSE(status().bugReportAttachmentName().has_value()) << "a paste was taken in another section";
}

TEST_F(SettingsPageView, ShutDownAsksTheShellToQuitOnClickAndOnCtrlQ)
{
    show();
    QSignalSpy quits(&page(), &SettingsPageModel::shutDownRequested);
    click("settingsShutDownButton");
    EXPECT_EQ(quits.count(), 1);
    view.window()->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.window()));
    QTest::keyClick(view.window(), Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(quits.count(), 2);
}

TEST_F(SettingsPageView, CompanionScaleResizesTheFigure)
{
    show();
    signIn();
    surfaceState().setSettingsExpandedSection(SettingsAccordionSection::configurations);
    ASSERT_TRUE(shows("settingsSliderStrip"));
    const double before = model->desktopSubsystemParts().stage->desktopStage->desktopCompanionScale();
    click("settingsSliderStrip");
    // The middle of the strip is the middle of 1.5...4.8.
    EXPECT_NEAR(model->desktopSubsystemParts().stage->desktopStage->desktopCompanionScale(), 3.15, 0.01);
    EXPECT_NE(model->desktopSubsystemParts().stage->desktopStage->desktopCompanionScale(), before);
    EXPECT_EQ(text("settingsSliderBadgeText"), page().scaleText());
}

TEST_F(SettingsPageView, LockedFeaturesDimLockToNookAndIgnoreItsSwitch)
{
    show();
    PanelCloses panel;
    connectMenuPanelRequests(*model, panel, panel);
    PlumoraUserProfile profile{
        .id = QStringLiteral("user-1"), .displayName = QStringLiteral("Ada"), .isAuthenticated = true};
    model->stateParts().access->setUserProfile(profile);
    ASSERT_FALSE(model->stateParts().access->companionFeaturesUnlocked());
    surfaceState().setSettingsExpandedSection(SettingsAccordionSection::configurations);
    EXPECT_DOUBLE_EQ(item("lockToNookRow")->opacity(), 0.56);

    page().setLockedToNook(!page().lockedToNook());
    EXPECT_EQ(panel.closes, 0);
}

TEST_F(SettingsPageView, LockToNookClosesThePanelOnlyForAChange)
{
    show();
    signIn();
    PanelCloses panel;
    connectMenuPanelRequests(*model, panel, panel);
    page().setLockedToNook(page().lockedToNook());
    EXPECT_EQ(panel.closes, 0);
    page().setLockedToNook(!page().lockedToNook());
    EXPECT_EQ(panel.closes, 1);
}

TEST_F(SettingsPageView, TheDevEntryOpensTheDeveloperTabAndClearsTheTabHover)
{
    show({QStringLiteral("fablewisp"), QStringLiteral("--dev")});
    EXPECT_TRUE(shows("settingsDevEntry")) << "a guest sees it too; the tab's lock asks them to sign in";
    signIn();
    ASSERT_TRUE(shows("settingsDevEntry"));
    surfaceState().setHoveredTab(PlumoraMenuTab::shop);
    click("settingsDevEntry");
    EXPECT_EQ(surfaceState().hoveredTab(), std::nullopt);
    EXPECT_EQ(model->menuParts().menu->activeMenuTab(), PlumoraMenuTab::dev);
}
} // namespace
} // namespace plumora::testing
