#include "MenuTestParts.h"

#include "PlumoraApp/DesignSystem/PlumoraChrome.h"
#include "PlumoraApp/Menu/MenuSharedRows.h"
#include "PlumoraApp/Menu/MenuSharedRowsModel.h"
#include "PlumoraApp/Menu/PlumoraMenuCommunityChat.h"
#include "PlumoraApp/Menu/PlumoraMenuCountryOptions.h"
#include "PlumoraApp/Speech/CompanionSpeechStateModel.h"

#include <QCollator>
#include <QSet>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

using namespace MenuSharedRows;
using PlumoraMenuSurface::FocusField;

TEST(VoiceOutputReadout, RoundsHalvesAwayFromZero)
{
    const std::vector<std::pair<double, QString>> rows{{0.42, "42%"}, {0.125, "13%"}, {0.0, "0%"},
                                                       {1.0, "100%"}, {0.004, "0%"},  {0.995, "100%"}};
    for (const auto& [volume, text] : rows)
        EXPECT_EQ(voiceOutputVolumePercentReadout(volume), text) << volume;
}

struct TintRow
{
    const char* name;
    bool hasVoice;
    bool repliesOn;
    double volume;
    bool speaking;
    VoiceOutputStatus expected;
};

class VoiceOutputTint : public ::testing::TestWithParam<TintRow>
{
};

TEST_P(VoiceOutputTint, IsDecidedInOrderNoVoiceSilentSpeakingActive)
{
    const TintRow& row = GetParam();
    EXPECT_EQ(voiceOutputStatus(row.hasVoice, row.repliesOn, row.volume, row.speaking), row.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, VoiceOutputTint,
    ::testing::Values(
        TintRow{"noVoiceBeatsEverything", false, false, 0, true, VoiceOutputStatus::noVoice},
        TintRow{"repliesOffIsSilentEvenWhileSpeaking", true, false, 0.8, true, VoiceOutputStatus::silent},
        TintRow{"volumeAtTheBoundaryIsSilent", true, true, 0.005, false, VoiceOutputStatus::silent},
        TintRow{"volumeJustAboveIsActive", true, true, 0.0051, false, VoiceOutputStatus::active},
        TintRow{"speakingOnDesktopOrNotch", true, true, 0.5, true, VoiceOutputStatus::speaking}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(VoiceOutputTint, EachStatusHasItsChromeColour)
{
    EXPECT_EQ(voiceOutputStatusTint(VoiceOutputStatus::noVoice), PlumoraChrome::accentB());
    EXPECT_EQ(voiceOutputStatusTint(VoiceOutputStatus::silent), PlumoraChrome::accentA());
    EXPECT_EQ(voiceOutputStatusTint(VoiceOutputStatus::speaking), PlumoraChrome::accentC());
    EXPECT_EQ(voiceOutputStatusTint(VoiceOutputStatus::active), PlumoraChrome::activeStatusTint());
}

TEST(ReturnKeyLabels, FollowTheFieldAndTheDisplayNameFollowsTheSignIn)
{
    const std::vector<std::tuple<FocusField, bool, QString>> rows{
        {FocusField::friendUserID, false, "go"},  {FocusField::password, false, "go"},
        {FocusField::displayName, true, "done"},  {FocusField::displayName, false, "next"},
        {FocusField::email, true, "next"},        {FocusField::bugReport, false, "done"},
        {FocusField::chat, false, "send"},        {FocusField::friendChat, true, "send"},
        {FocusField::communityChat, true, "send"}};
    for (const auto& [field, signedIn, label] : rows)
        EXPECT_EQ(profileSubmitLabel(field, signedIn), label) << rawValue(field).toStdString() << signedIn;
}

TEST(PanelDivider, RunsFromDarkToLightWithTheDepthAndClampsOutside)
{
    const QColor shallow = panelDividerColor(0);
    EXPECT_NEAR(shallow.redF(), 0.10, 1e-3);
    EXPECT_NEAR(shallow.blueF(), 0.20, 1e-3);
    EXPECT_NEAR(shallow.alphaF(), 0.22, 1e-3);
    const QColor deep = panelDividerColor(1);
    EXPECT_NEAR(deep.greenF(), 0.94, 1e-3);
    EXPECT_NEAR(deep.blueF(), 0.99, 1e-3);
    EXPECT_NEAR(deep.alphaF(), 0.20, 1e-3);
    EXPECT_EQ(panelDividerColor(-3), shallow);
    EXPECT_EQ(panelDividerColor(7), deep);
}

TEST(ProfileDraft, PendingOnlyForANonEmptyTrimmedNameThatDiffers)
{
    EXPECT_EQ(trimmedDisplayNameDraft(QStringLiteral("  Ada\n")), QStringLiteral("Ada"));
    EXPECT_FALSE(displayNameHasPendingChanges(QStringLiteral(" Ada \n"), QStringLiteral("Ada")));
    EXPECT_FALSE(displayNameHasPendingChanges(QStringLiteral(" \n\t"), QStringLiteral("Ada")));
    EXPECT_TRUE(displayNameHasPendingChanges(QStringLiteral("Ada L."), QStringLiteral("Ada")));
}

TEST(VersionLabel, IsTheShortVersionOrDev)
{
    EXPECT_EQ(appVersionLabel(QStringLiteral("0.1.0")), QStringLiteral("0.1.0"));
    EXPECT_EQ(appVersionLabel(std::nullopt), QStringLiteral("dev"));
    EXPECT_EQ(appVersionLabel(QString()), QStringLiteral("dev"));
}

TEST(CommunityChatCluster, TakesItsIdentityAndTimeFromItsFirstAndLastMessages)
{
    const QDateTime now(QDate(2026, 3, 2), QTime(9, 0), Qt::UTC);
    PlumoraMenuSurface::CommunityChatCluster cluster;
    EXPECT_NE(cluster.id(), cluster.id()); // a new identity on every read
    EXPECT_FALSE(cluster.id().isNull());
    EXPECT_EQ(cluster.timestamp(now), now);

    PlumoraCommunityChatMessage first{.id = QUuid::createUuid(), .createdAt = now.addSecs(-120)};
    PlumoraCommunityChatMessage last{.id = QUuid::createUuid(), .createdAt = now.addSecs(-10)};
    const PlumoraCommunityChatMessage both[] = {first, last};
    cluster.messages = both;
    EXPECT_EQ(cluster.id(), first.id);
    EXPECT_EQ(cluster.timestamp(now), last.createdAt);
}

TEST(CountryOptions, AreEveryCodeNamedInTheUsersLanguageAndSortedByName)
{
    const auto german =
        PlumoraMenuSurface::appAccessCountryOptions(QLocale(QLocale::German, QLocale::Germany));
    ASSERT_GT(german.size(), 200u);
    QSet<QString> codes;
    for (const auto& option : german)
        codes.insert(option.code);
    EXPECT_EQ(codes.size(), qsizetype(german.size()));

    const auto named = [&](const QString& code) {
        for (const auto& option : german)
            if (option.code == code)
                return option.name;
        return QString();
    };
    EXPECT_EQ(named(QStringLiteral("DE")), QStringLiteral("Deutschland"));
    EXPECT_EQ(named(QStringLiteral("AT")), QStringLiteral("Österreich"));

    QCollator collator(QLocale(QLocale::German, QLocale::Germany));
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    for (std::size_t index = 1; index < german.size(); ++index)
        EXPECT_LE(collator.compare(german[index - 1].name, german[index].name), 0)
            << german[index - 1].name.toStdString() << " before " << german[index].name.toStdString();
    // Collated, not sorted by code points: Österreich comes with the O's, before Polen.
    const auto position = [&](const QString& code) {
        return std::find_if(german.begin(), german.end(), [&](const auto& o) { return o.code == code; }) -
               german.begin();
    };
    EXPECT_LT(position(QStringLiteral("AT")), position(QStringLiteral("PL")));
}

TEST(SharedRowsModel, FollowsTheSettingsSpeechAndGlassDepth)
{
    MenuTestParts parts;
    CompanionSpeechStateModel speech;
    MenuSharedRowsModel rows({.routing = *parts.menu,
                              .access = parts.access,
                              .settings = parts.settings,
                              .signIn = parts.relays.surfaceSignIn,
                              .speech = &speech});
    QSignalSpy voice(&rows, &MenuSharedRowsModel::voiceOutputChanged);
    QSignalSpy divider(&rows, &MenuSharedRowsModel::panelDividerColorChanged);

    parts.settings.setVoiceOutputVolume(0.42);
    EXPECT_EQ(rows.property("voiceOutputVolumePercentReadout").toString(), QStringLiteral("42%"));
    // No voice profile is known: accent B whatever else holds.
    EXPECT_EQ(rows.property("voiceOutputStatusTint").value<QColor>(), PlumoraChrome::accentB());
    speech.setDesktopIsSpeaking(true);
    EXPECT_GE(voice.count(), 2);

    parts.menu->setMenuGlassDepth(0.2);
    EXPECT_EQ(divider.count(), 1);
    EXPECT_EQ(rows.panelDividerColor(), panelDividerColor(0.2));
    EXPECT_EQ(rows.appVersionLabel(), QStringLiteral("dev"));
    EXPECT_EQ(rows.profileSubmitLabel(QStringLiteral("displayName")), QStringLiteral("done"));
    EXPECT_EQ(rows.profileSubmitLabel(QStringLiteral("nonsense")), QStringLiteral("done"));
}

} // namespace
} // namespace plumora::testing
