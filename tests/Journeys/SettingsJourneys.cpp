// The settings tab as a person meets it: a guest's page, the page after signing up, the companion
// resized and sent to the nook from it, the sound and launch at login of the permissions, voice
// replies turned off, logging out (also from a page taller than the panel), and quitting from it.

#include "Journeys/Journey.h"

#include "TestSupport/EventLoopWait.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QScopeGuard>

#include <X11/keysym.h>

#include <cstdlib>

namespace plumora::testing {
namespace {

using namespace std::chrono_literals;

// Where the page's controls are, from the panel's left edge and from its top or bottom edge. The
// panel opens on the settings tab for a guest and after signing up; the footer stays at the
// bottom whatever the status line and the sections above it take.
constexpr int shutDownX = 320;
constexpr int guestShutDownAboveBottom = 93;
constexpr int logOutX = 228;
constexpr int logOutAboveBottom = 46;
constexpr QPoint captionFromTop(60, 151);
// With the user section open, its editor above the sections.
constexpr QPoint permissionsHeaderBelowTheEditorFromTop(100, 453);
// In the open configurations section: the scale slider's right end and the nook switch.
constexpr QPoint scaleSliderEndFromTop(394, 460);
constexpr QPoint lockToNookSwitchFromTop(361, 520);
// Where the page's words and pictures are, around each with a margin: the caption, the user
// section's avatar and title (from the panel's top), the sign-in tiles' Google and e-mail marks.
constexpr QRect captionArea(24, 140, 90, 24);
constexpr QRect avatarArea(40, 176, 44, 44);
constexpr QRect userTitleArea(88, 186, 64, 24);
constexpr QRect googleTileMarkArea(200, 250, 48, 36);
constexpr QRect emailTileMarkArea(322, 314, 40, 34);
// The footer's titles, by their distance from the panel's bottom edge to their top: a guest's
// feedback and shut-down row and update button; Log Out under the update button when signed in.
constexpr int footerTitleHeight = 24;
constexpr QRect guestFeedbackTitle(60, 105, 125, footerTitleHeight);
constexpr QRect guestShutDownTitle(272, 105, 95, footerTitleHeight);
constexpr QRect guestUpdateTitle(150, 58, 140, footerTitleHeight);
constexpr QRect logOutTitle(180, 58, 80, footerTitleHeight);
// The open feedback form, from the panel's top: its text field, its Submit button, and where the
// confirmation takes the heading's and the field's place.
constexpr QPoint feedbackTextFromTop(220, 231);
constexpr QPoint feedbackSubmitFromTop(362, 334);
constexpr QRect feedbackConfirmationArea(40, 180, 300, 50);
// With the user section closed: the permissions header; in the open section, a point a little
// right of the Sound slider's left end, the Sound row, and the Launch at Login switch. The status
// line under the tab bar.
constexpr QPoint permissionsHeaderFromTop(100, 258);
constexpr QPoint soundSliderNearItsStartFromTop(262, 316);
constexpr QRect soundRowArea(40, 296, 370, 40);
constexpr QPoint launchAtLoginSwitchFromTop(361, 677);
constexpr QRect launchAtLoginSwitchArea(340, 665, 44, 26);
constexpr QRect statusLineArea(8, 100, 300, 24);
// The wake word's switch and threshold chevron, after the four permissions.
constexpr QPoint wakeWordSwitchFromTop(361, 557);
constexpr QPoint wakeWordChevronFromTop(307, 557);
// The voice hotkey's picker, after the four permissions and the wake word.
constexpr QPoint voiceHotkeyPickerFromTop(316, 618);
// The Screen Recording row, last of the four permissions, and its Grant button.
constexpr QRect screenRecordingRowArea(40, 486, 370, 44);
constexpr QPoint screenRecordingGrantFromTop(368, 508);
// With the user section closed: the notifications header, and in the open section the Voice
// Replies switch.
constexpr QPoint notificationsHeaderFromTop(100, 306);
constexpr QPoint voiceRepliesSwitchFromTop(361, 364);
// On the integrations page its back button.
constexpr QPoint integrationsBackFromTop(41, 166);
// In the open user section's editor: the profile photo left of the name field, the field, and
// its edit icon at the row's end.
constexpr QPoint profilePhotoFromTop(71, 273);
constexpr QPoint displayNameFieldFromTop(250, 273);
constexpr QPoint editIconFromTop(369, 273);
constexpr int settingsEditorTop = 240;
// The copy button at the end of the Fablewisp ID's row, under the account line.
constexpr QPoint idCopyFromTop(369, 364);
// Over the section headers' icons, where a wheel notch meets no control but the page.
constexpr QPoint wheelFromTop(52, 300);

class SettingsJourney : public Journey
{
protected:
    void clickAbovePanelBottom(int x, int fromBottom)
    {
        const auto open = panel();
        ASSERT_TRUE(open) << "the panel is not open";
        clickInPanel(QPoint(x, open->geometry.height() - fromBottom));
    }
    void openGuestPanel()
    {
        ASSERT_NO_FATAL_FAILURE(launch());
        ASSERT_TRUE(openPanel()) << "the panel did not open from the tray";
        ASSERT_TRUE(waitForPanelToSettle()) << "the panel kept moving";
    }
    // The panel's pixels in `area`, given from its top-left corner; an area whose y is negative is
    // measured from its bottom edge instead (-y pixels up).
    QImage panelArea(QRect area)
    {
        const auto open = panel();
        if (!open)
            return {};
        const QRect geometry = open->geometry;
        const int top = area.y() < 0 ? geometry.bottom() + 1 + area.y() : geometry.top() + area.y();
        return m_screen->grab(QRect(geometry.left() + area.x(), top, area.width(), area.height()));
    }
    static QRect fromBottom(QRect area) { return area.translated(0, -2 * area.y()); }
    bool inked(QRect area) { return inkPixels(panelArea(area)) >= 12; }
    // Log Out's own red where it stands at the page's end. Any row scrolling past inks the same
    // place, and Check for Updates stands there a row short of the end.
    bool logOutShowsAtTheEnd()
    {
        return pixelsWhere(panelArea(fromBottom(logOutTitle)), [](QColor pixel) {
                   return pixel.red() > 180 && pixel.red() - pixel.green() > 60 &&
                          pixel.red() - pixel.blue() > 50;
               }) >= 12;
    }
    // Presses the open form's Submit, waits for its confirmation and quits.
    void submitFeedbackAndQuit(QPoint submit, const QString& shot)
    {
        const QImage beforeSubmit = panelArea(feedbackConfirmationArea);
        clickInPanel(submit);
        ASSERT_TRUE(
            waitUntil([&] { return changedPixels(beforeSubmit, panelArea(feedbackConfirmationArea)) > 200; },
                      stepTimeout))
            << "the form did not give way to its confirmation";
        screenshot(shot);
        ASSERT_NO_FATAL_FAILURE(quit());
    }
    std::optional<QVariant> storedFeedback() const
    {
        return localBackendValue(
            QStringLiteral("SELECT document FROM rest_rows WHERE table_name = 'feedback'"));
    }
    void signUpOnThePanel(bool closingTheUserSection = true)
    {
        ASSERT_NO_FATAL_FAILURE(launch());
        ASSERT_NO_FATAL_FAILURE(signUp(m_account));
        ASSERT_TRUE(waitForEvent(QStringLiteral("auth"), QStringLiteral("signed_in")))
            << "the sign-up did not sign in";
        ASSERT_TRUE(waitForCompanion()) << "no companion came after signing up";
        ASSERT_TRUE(waitForPanelToSettle()) << "the panel kept moving";
        if (closingTheUserSection) {
            ASSERT_NO_FATAL_FAILURE(closeTheSettingsUserSection());
        }
    }
};

TEST_F(SettingsJourney, AGuestsShutDownQuitsCleanly)
{
    ASSERT_NO_FATAL_FAILURE(openGuestPanel());
    screenshot(QStringLiteral("settings-guest"));
    clickAbovePanelBottom(shutDownX, guestShutDownAboveBottom);
    EXPECT_TRUE(waitForCleanExit()) << "Shut Down did not end the program cleanly";
}

TEST_F(SettingsJourney, AGuestSeesTheCaptionTheUserSectionWithSignInAndTheFooterThenTheNameAfterSigningUp)
{
    ASSERT_NO_FATAL_FAILURE(openGuestPanel());
    EXPECT_TRUE(inked(captionArea)) << "no caption";
    EXPECT_TRUE(inked(avatarArea)) << "no avatar";
    EXPECT_TRUE(inked(userTitleArea)) << "no title on the user section";
    EXPECT_TRUE(inked(googleTileMarkArea) && inked(emailTileMarkArea))
        << "no sign-in tiles in the user section";
    EXPECT_TRUE(inked(fromBottom(guestFeedbackTitle))) << "no Send Feedback";
    EXPECT_TRUE(inked(fromBottom(guestShutDownTitle))) << "no Shut Down";
    EXPECT_TRUE(inked(fromBottom(guestUpdateTitle))) << "no Check for Updates";
    const QImage guestTitle = panelArea(userTitleArea);

    ASSERT_NO_FATAL_FAILURE(signUp(m_account));
    ASSERT_TRUE(waitForEvent(QStringLiteral("auth"), QStringLiteral("signed_in")))
        << "the sign-up did not sign in";
    ASSERT_TRUE(waitForPanelToSettle()) << "the panel kept moving";
    // The title turns from "User" to the display name.
    EXPECT_TRUE(waitUntil([&] { return inked(userTitleArea) && panelArea(userTitleArea) != guestTitle; },
                          stepTimeout))
        << "the user section is not titled with the display name";
    EXPECT_TRUE(inked(avatarArea)) << "no avatar beside the display name";
    ASSERT_NO_FATAL_FAILURE(closeTheSettingsUserSection());
    EXPECT_TRUE(inked(fromBottom(logOutTitle))) << "no Log Out";
    screenshot(QStringLiteral("settings-after-sign-up"));
}

TEST_F(SettingsJourney, WithPermissionsOpenTheWheelBringsLogOutIntoThePanel)
{
    ASSERT_NO_FATAL_FAILURE(signUpOnThePanel(false));
    clickInPanel(permissionsHeaderBelowTheEditorFromTop);
    ASSERT_TRUE(waitForPanelToSettle()) << "the panel kept moving";
    ASSERT_TRUE(waitForSettingsPageToHold()) << "the section kept moving";
    // On this 1280 by 800 screen the open section makes the page taller than the panel.
    ASSERT_FALSE(logOutShowsAtTheEnd()) << "Log Out shows without scrolling";

    const auto open = panel();
    ASSERT_TRUE(open);
    // More notches than the page needs: the page stops at its end.
    for (int notch = 0; notch < 20; ++notch)
        m_hands->click(open->geometry.topLeft() + wheelFromTop, 5);
    // The page scrolls a moment after the wheel turns; on a loaded machine it may still hold
    // when first looked at.
    ASSERT_TRUE(waitUntil([&] { return logOutShowsAtTheEnd(); }, stepTimeout))
        << "the wheel did not bring Log Out into the panel";
    ASSERT_TRUE(waitForSettingsPageToHold()) << "the page kept scrolling";
    screenshot(QStringLiteral("settings-scrolled"));
    clickAbovePanelBottom(logOutX, logOutAboveBottom);
    EXPECT_TRUE(waitForEvent(QStringLiteral("auth"), QStringLiteral("signed_out")))
        << "Log Out did not sign out";
}

// A guest's feedback: Send Feedback opens the form in place of the sections, the typed text goes
// to the backend with Submit, and the form gives way to its confirmation.
TEST_F(SettingsJourney, AGuestSendsFeedbackAndSeesItSent)
{
    ASSERT_NO_FATAL_FAILURE(openGuestPanel());
    const int heightBefore = panel()->geometry.height();
    clickAbovePanelBottom(guestFeedbackTitle.center().x(), guestFeedbackTitle.y() - footerTitleHeight / 2);
    ASSERT_TRUE(waitForPanelHeightOtherThan(heightBefore)) << "Send Feedback did not open the form";
    ASSERT_TRUE(waitForPanelToSettle()) << "the panel kept moving";
    ASSERT_TRUE(waitForSettingsPageToHold()) << "the form kept moving";
    screenshot(QStringLiteral("feedback-form"));
    ASSERT_NO_FATAL_FAILURE(
        typeInPanel(feedbackTextFromTop, QStringLiteral("The figure hid behind my dock")));
    ASSERT_TRUE(waitForSettingsPageToHold());
    ASSERT_NO_FATAL_FAILURE(submitFeedbackAndQuit(feedbackSubmitFromTop, QStringLiteral("feedback-sent")));
    const auto stored = storedFeedback();
    ASSERT_TRUE(stored) << "the backend holds no feedback";
    EXPECT_TRUE(stored->toString().contains(QStringLiteral("The figure hid behind my dock")))
        << stored->toString().toStdString();
}

// Signed in, the footer's feedback title is a row higher: Log Out is under the update button.
constexpr QRect signedInFeedbackTitle(60, 152, 125, footerTitleHeight);
// Under the open form's text field, where the attached image's chip shows, and Submit below it.
constexpr QRect feedbackChipArea(40, 320, 200, 26);
constexpr QPoint feedbackSubmitUnderTheChipFromTop(362, 368);

// A signed-in person's feedback with a picture another program copied: Ctrl+V in the form
// attaches it as a chip, Send stores the text and the picture on the backend.
TEST_F(SettingsJourney, ASignedInPersonPastesACopiedPictureIntoFeedbackAndSendsBoth)
{
    ASSERT_NO_FATAL_FAILURE(signUpOnThePanel());
    const QString picture = homeFolder() + QStringLiteral("/copied.png");
    QImage copied(64, 48, QImage::Format_RGB32);
    copied.fill(QColor(40, 160, 220));
    ASSERT_TRUE(copied.save(picture));
    QProcess copier;
    copier.setProcessEnvironment(m_desktop->environment());
    copier.start(QStringLiteral(PLUMORA_JOURNEY_CLIPBOARD_IMAGE), {picture});
    ASSERT_TRUE(copier.waitForReadyRead(10000)) << "the copying program did not take the clipboard";
    const auto endCopier = qScopeGuard([&] {
        copier.terminate();
        copier.waitForFinished(3000);
    });

    const int heightBefore = panel()->geometry.height();
    clickAbovePanelBottom(signedInFeedbackTitle.center().x(),
                          signedInFeedbackTitle.y() - footerTitleHeight / 2);
    ASSERT_TRUE(waitForPanelHeightOtherThan(heightBefore)) << "Send Feedback did not open the form";
    ASSERT_TRUE(waitForPanelToSettle()) << "the panel kept moving";
    ASSERT_TRUE(waitForSettingsPageToHold()) << "the form kept moving";
    screenshot(QStringLiteral("signed-in-feedback-form"));
    ASSERT_NO_FATAL_FAILURE(typeInPanel(feedbackTextFromTop, QStringLiteral("Pasted from my editor")));
    ASSERT_TRUE(waitForSettingsPageToHold());

    const QImage withoutChip = panelArea(feedbackChipArea);
    m_hands->chord(XK_Control_L, XK_v);
    ASSERT_TRUE(
        waitUntil([&] { return changedPixels(withoutChip, panelArea(feedbackChipArea)) > 100; }, stepTimeout))
        << "Ctrl+V attached no chip";
    ASSERT_TRUE(waitForSettingsPageToHold());
    screenshot(QStringLiteral("signed-in-feedback-pasted"));

    ASSERT_NO_FATAL_FAILURE(
        submitFeedbackAndQuit(feedbackSubmitUnderTheChipFromTop, QStringLiteral("signed-in-feedback-sent")));
    const auto stored = storedFeedback();
    ASSERT_TRUE(stored) << "the backend holds no feedback";
    const Json row = Json::parse(stored->toString().toStdString());
    EXPECT_NE(row.dump().find("Pasted from my editor"), std::string::npos) << row.dump();
    EXPECT_FALSE(row.value("user_id", Json()).is_null()) << "the row names no account: " << row.dump();
    EXPECT_TRUE(row.value("attachment_path", Json()).is_string())
        << "the row names no picture: " << row.dump();
    const auto attachment = localBackendValue(
        QStringLiteral("SELECT content_type FROM storage_objects WHERE bucket = 'feedback-attachments'"));
    ASSERT_TRUE(attachment) << "the attachments bucket holds no picture";
    EXPECT_EQ(attachment->toString(), QStringLiteral("image/png"));
}

TEST_F(SettingsJourney, CtrlQInThePanelQuitsCleanly)
{
    ASSERT_NO_FATAL_FAILURE(openGuestPanel());
    // A click on the caption gives the panel the keyboard and does nothing else.
    clickInPanel(captionFromTop);
    m_hands->chord(XK_Control_L, XK_q);
    EXPECT_TRUE(waitForCleanExit()) << "Ctrl+Q did not end the program cleanly";
}

TEST_F(SettingsJourney, LogOutReturnsToTheGuest)
{
    ASSERT_NO_FATAL_FAILURE(signUpOnThePanel());
    screenshot(QStringLiteral("settings-signed-in"));
    clickAbovePanelBottom(logOutX, logOutAboveBottom);
    EXPECT_TRUE(waitForEvent(QStringLiteral("auth"), QStringLiteral("signed_out")))
        << "Log Out did not sign out";
    EXPECT_TRUE(waitForCompanionGone()) << "the guest still has the companion";
}

TEST_F(SettingsJourney, CompanionScaleResizesTheFigureAndLockToNookSendsItToTheTopBand)
{
    ASSERT_NO_FATAL_FAILURE(signUpOnThePanel());
    // The figure is measured with the panel closed; the panel comes back on the settings tab.
    closePanel();
    ASSERT_TRUE(waitForCompanion());
    const int heightBefore = companionBounds().height();
    ASSERT_TRUE(openPanel()) << "the panel did not open again";
    ASSERT_TRUE(waitForPanelToSettle()) << "the panel kept moving";
    ASSERT_NO_FATAL_FAILURE(openSettingsSection(configurationsHeaderFromTop));
    screenshot(QStringLiteral("settings-configurations"));

    clickInPanel(scaleSliderEndFromTop);
    closePanel();
    EXPECT_TRUE(waitUntil([&] { return companionBounds().height() > heightBefore * 3 / 2; }, stepTimeout))
        << "the figure did not grow: " << heightBefore << " -> " << companionBounds().height();

    ASSERT_TRUE(openPanel()) << "the panel did not open again";
    ASSERT_TRUE(waitForPanelToSettle()) << "the panel kept moving";
    clickInPanel(lockToNookSwitchFromTop);
    EXPECT_TRUE(waitUntil([&] { return !panel(); }, stepTimeout)) << "the panel stayed open";
    EXPECT_TRUE(waitForCompanionInTopPanel()) << "the companion did not go to the top band";
}

// The permissions section: the Sound slider sets the stored volume and its readout; from a build
// tree Launch at Login says why it stays off and writes no autostart entry.
TEST_F(SettingsJourney, SoundSetsTheVolumeAndLaunchAtLoginStaysOffFromABuildTree)
{
    ASSERT_NO_FATAL_FAILURE(signUpOnThePanel());
    ASSERT_NO_FATAL_FAILURE(openSettingsSection(permissionsHeaderFromTop));
    screenshot(QStringLiteral("settings-permissions"));
    const QImage soundBefore = panelArea(soundRowArea);

    clickInPanel(soundSliderNearItsStartFromTop);
    const auto storedVolume = [&]() -> std::optional<double> {
        const Json defaults = readDefaults();
        const auto found = defaults.find("plumora.voiceOutputVolume");
        if (found == defaults.end() || !found->is_number())
            return std::nullopt;
        return found->get<double>();
    };
    ASSERT_TRUE(waitUntil([&] { return storedVolume() && *storedVolume() < 0.5; }, stepTimeout))
        << "the volume stored is " << storedVolume().value_or(-1);
    EXPECT_GT(*storedVolume(), 0.005) << "the click went to the slider's very end";
    EXPECT_TRUE(waitUntil([&] { return panelArea(soundRowArea) != soundBefore; }, stepTimeout))
        << "the readout did not follow";

    const QImage switchBefore = panelArea(launchAtLoginSwitchArea);
    const QImage statusBefore = panelArea(statusLineArea);
    clickInPanel(launchAtLoginSwitchFromTop);
    ASSERT_TRUE(waitUntil([&] { return panelArea(statusLineArea) != statusBefore; }, stepTimeout))
        << "nothing said why";
    ASSERT_TRUE(waitForSettingsPageToHold());
    screenshot(QStringLiteral("settings-launch-at-login"));
    EXPECT_EQ(panelArea(launchAtLoginSwitchArea), switchBefore) << "the switch turned on";
    const QDir config = QFileInfo(defaultsFile()).dir();
    EXPECT_TRUE(QDir(config.absoluteFilePath(QStringLiteral("../autostart"))).isEmpty())
        << "an autostart entry was written";
}

// The wake word's switch is stored and said at once; folded out, the threshold area says that
// Mochi has no wake word; switched off, the program records nothing.
TEST_F(SettingsJourney, TheWakeWordSwitchIsStoredAndItsThresholdFoldsOut)
{
    ASSERT_NO_FATAL_FAILURE(signUpOnThePanel());
    ASSERT_NO_FATAL_FAILURE(openSettingsSection(permissionsHeaderFromTop));
    const auto storedSwitch = [&]() -> std::optional<bool> {
        const Json defaults = readDefaults();
        const auto found = defaults.find("plumora.wakeWordEnabled");
        return found != defaults.end() && found->is_boolean() ? std::optional(found->get<bool>())
                                                              : std::nullopt;
    };
    clickInPanel(wakeWordSwitchFromTop);
    EXPECT_TRUE(waitForEvent(QStringLiteral("status"), QStringLiteral("Wake word enabled")));
    EXPECT_TRUE(waitUntil([&] { return storedSwitch() == true; }, stepTimeout));

    clickInPanel(wakeWordChevronFromTop);
    ASSERT_TRUE(waitForSettingsPageToHold());
    screenshot(QStringLiteral("settings-wake-word-threshold"));

    clickInPanel(wakeWordSwitchFromTop);
    EXPECT_TRUE(waitForEvent(QStringLiteral("status"), QStringLiteral("Wake word disabled")));
    EXPECT_TRUE(waitUntil([&] { return storedSwitch() == false; }, stepTimeout));
    EXPECT_EQ(programRecordingStreams(), 0) << "nothing records while the wake word is off";
}

// X11 asks nobody before a program captures the screen, so Screen Recording's Grant asks in
// Fablewisp's own dialog; Allow is kept in the stored defaults and the row shows it granted.
TEST_F(SettingsJourney, ScreenRecordingsGrantAsksInOurDialogAndKeepsTheAnswer)
{
    ASSERT_NO_FATAL_FAILURE(signUpOnThePanel());
    ASSERT_NO_FATAL_FAILURE(openSettingsSection(permissionsHeaderFromTop));
    const QImage rowBefore = panelArea(screenRecordingRowArea);
    clickInPanel(screenRecordingGrantFromTop);
    std::optional<ScreenWindow> dialog;
    ASSERT_TRUE(waitUntil(
        [&] {
            dialog = m_screen->largestViewable("Allow Screen Recording?");
            return dialog.has_value();
        },
        stepTimeout))
        << "no consent dialog";
    // Drawn once its text shows in the middle of it.
    const QRect textArea(dialog->geometry.topLeft() + QPoint(60, 30), QSize(300, 30));
    const auto drawn = [&] {
        const QImage area = m_screen->grab().copy(textArea);
        for (int y = 0; y < area.height(); ++y)
            for (int x = 0; x < area.width(); ++x)
                if (area.pixel(x, y) != area.pixel(0, 0))
                    return true;
        return false;
    };
    ASSERT_TRUE(waitUntil(drawn, stepTimeout)) << "the dialog showed nothing";
    screenshot(QStringLiteral("screen-recording-consent"));
    // The dialog comes up with the keyboard, Allow its default button.
    m_hands->tap(XK_Return);
    const auto granted = [&] {
        const Json defaults = readDefaults();
        const auto found = defaults.find("plumora.screenRecordingGranted");
        return found != defaults.end() && found->is_boolean() && found->get<bool>();
    };
    ASSERT_TRUE(waitUntil(granted, stepTimeout)) << "the grant was not stored";
    EXPECT_TRUE(waitUntil([&] { return !m_screen->largestViewable("Allow Screen Recording?"); }, stepTimeout))
        << "the dialog stayed";
    ASSERT_TRUE(waitForSettingsPageToHold());
    screenshot(QStringLiteral("screen-recording-granted"));
    EXPECT_TRUE(waitUntil([&] { return panelArea(screenRecordingRowArea) != rowBefore; }, stepTimeout))
        << "the row did not show the grant";
}

// Voice Replies turned off in the notifications section: the next reply is shown, not spoken.
TEST_F(SettingsJourney, WithVoiceRepliesOffTheNextReplyIsNotSpoken)
{
    ASSERT_NO_FATAL_FAILURE(signUpOnThePanel());
    ASSERT_NO_FATAL_FAILURE(openSettingsSection(notificationsHeaderFromTop));
    screenshot(QStringLiteral("settings-notifications"));
    clickInPanel(voiceRepliesSwitchFromTop);
    ASSERT_TRUE(waitUntil(
        [&] {
            const Json defaults = readDefaults();
            const auto found = defaults.find("plumora.voiceResponsesEnabled");
            return found != defaults.end() && *found == Json(false);
        },
        stepTimeout))
        << "Voice Replies did not turn off";
    closePanel();

    m_model->queueCompletion(ChatCompletionScript::text({QStringLiteral("Quietly here.")}));
    ASSERT_TRUE(openComposer()) << "Alt double tap did not open the composer";
    ASSERT_NO_FATAL_FAILURE(listenToTheSpeaker());
    sendChatMessage(QStringLiteral("Hi Mochi"));
    ASSERT_TRUE(waitForEvent(QStringLiteral("chat"), QStringLiteral("chat_stream_complete")));
    EXPECT_TRUE(waitForEvent(QStringLiteral("status"), QStringLiteral("Quietly here.")))
        << "the companion did not show the reply";
    EXPECT_TRUE(heardNoSpeech(3s));
}

// The voice hotkey picker in Permissions: Ctrl + Shift is stored at once, and from then on
// holding Ctrl and Shift starts a live voice conversation (Ctrl and Alt no longer does).
TEST_F(SettingsJourney, TheVoiceHotkeyPickerMakesCtrlShiftStartTheVoiceConversation)
{
    ASSERT_NO_FATAL_FAILURE(signUpOnThePanel());
    ASSERT_NO_FATAL_FAILURE(openSettingsSection(permissionsHeaderFromTop));
    screenshot(QStringLiteral("settings-voice-hotkey"));
    // The list opens on the chord it shows (Ctrl + Alt); Ctrl + Shift is the next.
    clickInPanel(voiceHotkeyPickerFromTop);
    waitUntil([] { return false; }, std::chrono::milliseconds(600));
    screenshot(QStringLiteral("settings-voice-hotkey-open"));
    m_hands->tap(XK_Down);
    m_hands->tap(XK_Return);
    const auto storedChord = [&]() -> std::string {
        const Json defaults = readDefaults();
        const auto found = defaults.find("plumora.realtimeVoiceHotkeyModifiers");
        return found != defaults.end() && found->is_string() ? found->get<std::string>() : std::string();
    };
    ASSERT_TRUE(waitUntil([&] { return storedChord() == "controlShift"; }, stepTimeout))
        << "the chord stored is \"" << storedChord() << "\"";
    screenshot(QStringLiteral("settings-voice-hotkey-chosen"));
    closePanel();

    beginStep();
    m_hands->chord(XK_Control_L, XK_Alt_L);
    EXPECT_FALSE(
        waitForEvent(QStringLiteral("voice"), QStringLiteral("audio_setup_start"), std::chrono::seconds(3)))
        << "the old chord still starts the conversation";
    m_hands->chord(XK_Control_L, XK_Shift_L);
    EXPECT_TRUE(waitForEvent(QStringLiteral("voice"), QStringLiteral("realtime_voice_vad_ready")))
        << "Ctrl + Shift did not start the voice conversation";
}

TEST_F(SettingsJourney, IntegrationsInvitesAndItsPlusOpensThePageThatSaysTheyAreUnavailableHere)
{
    ASSERT_NO_FATAL_FAILURE(signUpOnThePanel());
    ASSERT_NO_FATAL_FAILURE(openSettingsSection(integrationsHeaderFromTop));
    screenshot(QStringLiteral("settings-integrations"));
    const int settingsHeight = panel()->geometry.height();

    // This computer's backend has no integration service: the page opens on its sentence.
    clickInPanel(integrationsPlusFromTop);
    ASSERT_TRUE(
        waitUntil([&] { return panel() && panel()->geometry.height() < settingsHeight - 100; }, stepTimeout))
        << "the plus did not open the integrations page";
    ASSERT_TRUE(waitForPanelToSettle()) << "the panel kept moving";
    ASSERT_TRUE(waitForSettingsPageToHold()) << "the page kept moving";
    screenshot(QStringLiteral("integrations-page"));

    clickInPanel(integrationsBackFromTop);
    ASSERT_TRUE(
        waitUntil([&] { return panel() && panel()->geometry.height() >= settingsHeight - 4; }, stepTimeout))
        << "Back did not return to the settings page";
    ASSERT_TRUE(waitForPanelToSettle()) << "the panel kept moving";
    screenshot(QStringLiteral("integrations-back"));
}

// The new account's Fablewisp ID under its name: its copy button puts it on the clipboard.
TEST_F(SettingsJourney, TheCopyButtonPutsTheNewAccountsFablewispIDOnTheClipboard)
{
    ASSERT_NO_FATAL_FAILURE(signUpOnThePanel(false));
    ASSERT_TRUE(waitForSettingsPageToHold());
    clickInPanel(idCopyFromTop);
    EXPECT_TRUE(
        waitUntil([&] { return m_screen->clipboardText() == QLatin1String("demo#1001"); }, stepTimeout))
        << "the clipboard holds " << m_screen->clipboardText().toStdString();
    screenshot(QStringLiteral("fablewisp-id-copied"));
}

TEST_F(SettingsJourney, ARenameAndAPhotoFromTheAvatarDialogAreStoredAndShownInTheAvatar)
{
    ASSERT_NO_FATAL_FAILURE(signUpOnThePanel(false));
    screenshot(QStringLiteral("profile-editor"));

    // The name: "Robin" added to the field's name, then the edit icon saves it and the header
    // says it. The first key after the click may reach the panel before the field has the
    // keyboard, so a space and End go first and the check is on the name's end.
    const QImage demoTitle = panelArea(userTitleArea);
    clickInPanel(displayNameFieldFromTop);
    m_hands->tap(XK_End);
    m_hands->type(QStringLiteral(" Robin"));
    clickInPanel(editIconFromTop);
    ASSERT_TRUE(
        waitUntil([&] { return changedPixels(demoTitle, panelArea(userTitleArea)) > 20; }, stepTimeout))
        << "the header did not take the new name";

    // The photo: a picture picked in the avatar dialog by its path.
    const QString picture = homeFolder() + QStringLiteral("/portrait.png");
    QImage portrait(320, 240, QImage::Format_RGB32);
    portrait.fill(QColor(230, 40, 40));
    ASSERT_TRUE(portrait.save(picture));
    const QImage beforeDialog = panelArea(QRect(0, settingsEditorTop, 440, 300));
    clickInPanel(profilePhotoFromTop);
    ASSERT_TRUE(waitUntil(
        [&] { return changedPixels(beforeDialog, panelArea(QRect(0, settingsEditorTop, 440, 300))) > 5000; },
        stepTimeout))
        << "the photo button opened no dialog";
    screenshot(QStringLiteral("avatar-dialog"));
    m_hands->chord(XK_Control_L, XK_l);
    m_hands->chord(XK_Control_L, XK_a);
    m_hands->type(picture);
    m_hands->tap(XK_Return);
    const auto red = [](QColor pixel) {
        return pixel.red() > 180 && pixel.green() < 90 && pixel.blue() < 90;
    };
    ASSERT_TRUE(waitUntil([&] { return pixelsWhere(panelArea(avatarArea), red) > 200; }, stepTimeout))
        << "the avatar does not show the picked photo";
    screenshot(QStringLiteral("avatar-updated"));

    ASSERT_NO_FATAL_FAILURE(quit());
    // The account's profile holds the name and the photo's address.
    const auto stored = localBackendValue(QStringLiteral("SELECT user_metadata FROM auth_users"));
    ASSERT_TRUE(stored) << "the backend holds no account";
    const Json metadata = Json::parse(stored->toString().toStdString());
    const std::string name = metadata.value("display_name", std::string());
    EXPECT_TRUE(name.size() >= 5 && name.compare(name.size() - 5, 5, "Robin") == 0) << metadata.dump();
    EXPECT_NE(metadata.value("avatar_url", std::string()).find("/avatars/"), std::string::npos)
        << metadata.dump();
    const auto photo = localBackendValue(QStringLiteral(
        "SELECT content_type FROM storage_objects WHERE bucket = 'avatars' AND path LIKE '%/avatar.jpg'"));
    ASSERT_TRUE(photo) << "the avatars bucket holds no photo";
    EXPECT_EQ(photo->toString(), QStringLiteral("image/jpeg"));
}

} // namespace
} // namespace plumora::testing
