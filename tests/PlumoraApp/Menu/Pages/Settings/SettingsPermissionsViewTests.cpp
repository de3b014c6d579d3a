// The permissions and notifications sections of the settings page, offscreen on the production
// composition: each row, and that each control reaches what it changes.

#include "SettingsPageViewFixture.h"

namespace plumora::testing {
namespace {

// The texts of that name inside the page's item `within`.
QStringList textsWithin(const QmlViewHelper& view, QQuickItem* within, const QString& objectName)
{
    QStringList list;
    for (QQuickItem* found : view.findItems(objectName))
        if (within && within->isAncestorOf(found) && found->isVisible())
            list.append(found->property("text").toString());
    return list;
}

int visibleWithin(const QmlViewHelper& view, QQuickItem* within, const QString& objectName)
{
    int count = 0;
    for (QQuickItem* found : view.findItems(objectName))
        if (within && within->isAncestorOf(found) && found->isVisible())
            ++count;
    return count;
}

TEST_F(SettingsPageView, PermissionsListTheSoundThePermissionsAndTheSwitchesWithDividersBetween)
{
    show();
    signIn();
    model->settingsParts().settings->setPermissionStatuses({});
    click(sectionHeader(QStringLiteral("permissions")));
    QQuickItem* section = item("settingsPermissionsSection");
    ASSERT_TRUE(section && section->isVisible());
    EXPECT_EQ(textsWithin(view, section, "settingsRowLabel"),
              (QStringList{"Sound", "Accessibility", "Microphone", "Speech Recognition", "Screen Recording",
                           "Launch at Login", "Screen Context Awareness", "Calendar Access",
                           "Task List Access", "Spotify Control", "Music Player Control"}));
    // After Sound, three between the permissions, after the last, before Screen Context Awareness
    // and before each of the tools' switches.
    EXPECT_EQ(visibleWithin(view, section, "settingsDivider"), 10);
    // Nothing reported counts as denied; accessibility is switched on, the others fixed.
    EXPECT_EQ(textsWithin(view, section, "tagTitle"), (QStringList{"Enable", "Fix", "Fix", "Fix"}));
    EXPECT_TRUE(textsWithin(view, section, "settingsRowSubtitle").contains("Open Fablewisp when you log in"));

    model->settingsParts().settings->setPermissionStatuses(
        {{PlumoraPrivacyPermission::accessibility, SystemPermissionStatus::notDetermined},
         {PlumoraPrivacyPermission::microphone, SystemPermissionStatus::granted},
         {PlumoraPrivacyPermission::screenRecording, SystemPermissionStatus::notDetermined}});
    EXPECT_EQ(textsWithin(view, section, "tagTitle"), (QStringList{"Enable", "Fix", "Grant"}));
    EXPECT_EQ(visibleWithin(view, section, "permissionGrantedOrb"), 1);
}

TEST_F(SettingsPageView, TheToolAccessSwitchesChangeTheAnswersTheToolsKeep)
{
    show();
    signIn();
    SettingsVoiceSectionsModel& sections = *page().voiceSections();
    struct Row
    {
        const char* key;
        bool (SettingsVoiceSectionsModel::*isOn)() const;
        void (SettingsVoiceSectionsModel::*set)(bool);
    };
    for (const Row& row : {Row{"calendar_full_access", &SettingsVoiceSectionsModel::calendarAccessOn,
                               &SettingsVoiceSectionsModel::setCalendarAccess},
                           Row{"automation_reminders", &SettingsVoiceSectionsModel::taskListAccessOn,
                               &SettingsVoiceSectionsModel::setTaskListAccess}}) {
        SCOPED_TRACE(row.key);
        const QString key = QString::fromLatin1(row.key);
        EXPECT_FALSE((sections.*row.isOn)()) << "unanswered is off";
        QSignalSpy changed(&sections, &SettingsVoiceSectionsModel::changed);
        defaults->setBoolean(key, true);
        EXPECT_TRUE((sections.*row.isOn)());
        EXPECT_GE(changed.count(), 1) << "the row did not follow the tool's answer";
        (sections.*row.set)(false);
        EXPECT_EQ(defaults->boolean(key), false);
    }
}

TEST_F(SettingsPageView, TheMusicSwitchesChangeTheAnswersTheMusicToolKeeps)
{
    show();
    signIn();
    SettingsVoiceSectionsModel& sections = *page().voiceSections();
    EXPECT_FALSE(sections.spotifyControlOn()) << "unanswered is off";
    EXPECT_FALSE(sections.musicPlayerControlOn()) << "unanswered is off";
    QSignalSpy changes(&sections, &SettingsVoiceSectionsModel::changed);
    defaults->setBoolean(QStringLiteral("automation_spotify"), true);
    EXPECT_TRUE(sections.spotifyControlOn());
    EXPECT_FALSE(sections.musicPlayerControlOn());
    EXPECT_EQ(changes.count(), 1);
    sections.setMusicPlayerControl(true);
    EXPECT_EQ(defaults->boolean(QStringLiteral("automation_apple_music")), true);
    sections.setSpotifyControl(false);
    EXPECT_EQ(defaults->boolean(QStringLiteral("automation_spotify")), false);
}

TEST_F(SettingsPageView, TheSoundSliderSetsTheVolumeAndAtItsLeftEndTurnsVoiceRepliesOff)
{
    show();
    signIn();
    AppSettingsModel& settings = *model->settingsParts().settings;
    click(sectionHeader(QStringLiteral("permissions")));
    QQuickItem* sound = item("soundRow");
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(textsWithin(view, sound, "settingsSliderBadgeText"), QStringList{"82%"});

    QQuickItem* strip = nullptr;
    for (QQuickItem* found : view.findItems("settingsSliderStrip"))
        if (sound->isAncestorOf(found))
            strip = found;
    ASSERT_NE(strip, nullptr);
    view.grab();
    const QPointF leftEnd = strip->mapToScene(QPointF(0, strip->height() / 2));
    QTest::mouseClick(view.window(), Qt::LeftButton, Qt::NoModifier, leftEnd.toPoint());
    EXPECT_LE(settings.voiceOutputVolume(), 0.005);
    EXPECT_FALSE(settings.voiceResponsesEnabled());
    EXPECT_EQ(textsWithin(view, sound, "settingsSliderBadgeText"), QStringList{"0%"});

    page().voiceSections()->setSound(100);
    EXPECT_DOUBLE_EQ(settings.voiceOutputVolume(), 1);
    EXPECT_TRUE(settings.voiceResponsesEnabled());
    EXPECT_EQ(textsWithin(view, sound, "settingsSliderBadgeText"), QStringList{"100%"});
}

TEST_F(SettingsPageView, NotificationsSwitchVoiceRepliesAndNameHowOftenTheCompanionSpeaks)
{
    show();
    signIn();
    AppSettingsModel& settings = *model->settingsParts().settings;
    click(sectionHeader(QStringLiteral("notifications")));
    QQuickItem* section = item("settingsNotificationsSection");
    ASSERT_TRUE(section && section->isVisible());
    EXPECT_EQ(textsWithin(view, section, "settingsRowLabel"), (QStringList{"Voice Replies", "Speaks"}));
    EXPECT_EQ(visibleWithin(view, section, "settingsDivider"), 1);
    EXPECT_EQ(textsWithin(view, section, "settingsSliderBadgeText"), QStringList{"Moderate"});
    EXPECT_EQ(page().voiceSections()->speaksAccent(), PlumoraChrome::activeStatusTint());

    QQuickItem* voiceReplies = item("voiceRepliesRow");
    QQuickItem* toggle = nullptr;
    for (QQuickItem* found : view.findItems("settingsToggleSwitch"))
        if (voiceReplies->isAncestorOf(found))
            toggle = found;
    click(toggle);
    EXPECT_FALSE(settings.voiceResponsesEnabled());
    EXPECT_EQ(page().voiceSections()->speaksAccent(), PlumoraChrome::accentA());

    page().voiceSections()->setSpeaks(0.9);
    EXPECT_DOUBLE_EQ(settings.companionVoiceFrequency(), 0.9);
    EXPECT_EQ(textsWithin(view, section, "settingsSliderBadgeText"), QStringList{"Frequent"});
}

TEST_F(SettingsPageView, ALockedAccountsSwitchesKeepTheStoredValues)
{
    show();
    PlumoraUserProfile profile{
        .id = QStringLiteral("user-1"), .displayName = QStringLiteral("Ada"), .isAuthenticated = true};
    model->stateParts().access->setUserProfile(profile);
    ASSERT_FALSE(model->stateParts().access->companionFeaturesUnlocked());
    AppSettingsModel& settings = *model->settingsParts().settings;
    SettingsVoiceSectionsModel& sections = *page().voiceSections();
    sections.setCloudContextSharing(!settings.cloudContextSharingEnabled());
    sections.setVoiceReplies(!settings.voiceResponsesEnabled());
    sections.setSpeaks(0);
    EXPECT_TRUE(settings.cloudContextSharingEnabled());
    EXPECT_TRUE(settings.voiceResponsesEnabled());
    EXPECT_DOUBLE_EQ(settings.companionVoiceFrequency(), 0.5);
}

// The voice hotkey row between the permissions and Launch at Login: shown while the voice agent
// is not off, it starts on the stored chord and writes each choice back for the keyboard watcher.
TEST_F(SettingsPageView, TheVoiceHotkeyPickerShowsTheStoredChordAndStoresTheChosenOne)
{
    configuration.featureFlags.voiceAgent = PlumoraFeatureAvailability::enabled;
    defaults->setString(QStringLiteral("plumora.realtimeVoiceHotkeyModifiers"),
                        QStringLiteral("optionCommand"));
    show();
    signIn();
    click(sectionHeader(QStringLiteral("permissions")));
    QQuickItem* section = item("settingsPermissionsSection");
    ASSERT_TRUE(section && section->isVisible());
    const QStringList labels = textsWithin(view, section, "settingsRowLabel");
    ASSERT_TRUE(labels.contains("Voice Hotkey"));
    EXPECT_EQ(labels.indexOf("Voice Hotkey"), labels.indexOf("Launch at Login") - 1)
        << "the row stands right before Launch at Login";
    QQuickItem* picker = item("voiceHotkeyPicker");
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->property("displayText").toString(), "Alt + Super");
    EXPECT_EQ(picker->property("count").toInt(), 3);

    QMetaObject::invokeMethod(picker, "activated", Q_ARG(int, 1));
    EXPECT_EQ(defaults->string(QStringLiteral("plumora.realtimeVoiceHotkeyModifiers")), "controlShift");
    EXPECT_EQ(surfaceState().voiceHotkeyChord(), RealtimeVoiceHotkeyChord::controlShift);
    EXPECT_EQ(picker->property("displayText").toString(), "Ctrl + Shift");
}

// The wake word's row after the permissions: its switch is stored, its chevron folds out the
// threshold area, which says when the companion has no wake word; only visible, it dims and
// ignores both.
TEST_F(SettingsPageView, TheWakeWordRowSwitchesAndFoldsOutItsThreshold)
{
    configuration.featureFlags.wakeWord = PlumoraFeatureAvailability::enabled;
    show();
    signIn();
    click(sectionHeader(QStringLiteral("permissions")));
    QQuickItem* section = item("settingsPermissionsSection");
    ASSERT_TRUE(section);
    const QStringList labels = textsWithin(view, section, "settingsRowLabel");
    ASSERT_TRUE(labels.contains("Wake Word"));
    EXPECT_EQ(labels.indexOf("Wake Word"), labels.indexOf("Screen Recording") + 1);
    EXPECT_TRUE(textsWithin(view, section, "settingsRowSubtitle")
                    .contains("Listen for supported companion names on desktop"));

    click(item("wakeWordSwitch"));
    EXPECT_TRUE(model->settingsParts().settings->wakeWordEnabled());
    EXPECT_TRUE(defaults->boolean(QStringLiteral("plumora.wakeWordEnabled")).value_or(false));
    QQuickItem* area = item("wakeWordThresholdArea");
    ASSERT_TRUE(area);
    EXPECT_FALSE(area->isVisible());
    click(item("wakeWordThresholdChevron"));
    EXPECT_TRUE(area->isVisible());
    EXPECT_TRUE(item("wakeWordNoThreshold")->isVisible()) << "Mochi has no wake word";
    EXPECT_FALSE(item("wakeWordThresholdRow")->isVisible());
}

TEST_F(SettingsPageView, AWakeWordOnlyVisibleDimsAndIgnoresItsControls)
{
    configuration.featureFlags.wakeWord = PlumoraFeatureAvailability::visibleDisabled;
    show();
    signIn();
    click(sectionHeader(QStringLiteral("permissions")));
    ASSERT_TRUE(item("wakeWordSwitchRow"));
    EXPECT_DOUBLE_EQ(item("wakeWordSwitchRow")->opacity(), 0.56);
    click(item("wakeWordSwitch"));
    click(item("wakeWordThresholdChevron"));
    EXPECT_FALSE(model->settingsParts().settings->wakeWordEnabled());
    EXPECT_FALSE(item("wakeWordThresholdArea")->isVisible());
}

TEST_F(SettingsPageView, WithTheVoiceAgentOffThereIsNoVoiceHotkeyRow)
{
    configuration.featureFlags.voiceAgent = PlumoraFeatureAvailability::off;
    defaults->setString(QStringLiteral("plumora.realtimeVoiceHotkeyModifiers"), QStringLiteral("bogus"));
    show();
    signIn();
    click(sectionHeader(QStringLiteral("permissions")));
    QQuickItem* section = item("settingsPermissionsSection");
    ASSERT_TRUE(section);
    EXPECT_FALSE(textsWithin(view, section, "settingsRowLabel").contains("Voice Hotkey"));
    EXPECT_EQ(page().voiceHotkey()->selectedIndex(), 0) << "an unknown stored chord reads Ctrl + Alt";
}

} // namespace
} // namespace plumora::testing
