#include "PlumoraApp/Menu/Pages/Settings/SettingsAccordionRows.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace plumora {
namespace {

using PlumoraMenuSurface::SettingsAccordionSection;

QStringList titles(const QList<SettingsSectionRow>& rows)
{
    QStringList list;
    for (const SettingsSectionRow& row : rows)
        list.append(row.title);
    return list;
}

QStringList openSections(const QList<SettingsSectionRow>& rows)
{
    QStringList list;
    for (const SettingsSectionRow& row : rows)
        if (row.isOpen)
            list.append(row.section);
    return list;
}

struct ListCase
{
    const char* name;
    bool signedIn;
    PlumoraFeatureAvailability integrations;
    QStringList titles;
};

class SettingsAccordionList : public ::testing::TestWithParam<ListCase>
{
};

TEST_P(SettingsAccordionList, FollowsTheSignInAndTheIntegrationsFlag)
{
    const ListCase& row = GetParam();
    EXPECT_EQ(titles(SettingsAccordion::rows({.signedIn = row.signedIn,
                                              .displayName = QStringLiteral("Ada"),
                                              .integrations = row.integrations,
                                              .expanded = SettingsAccordionSection::user})),
              row.titles);
}

const QStringList signedInGroup{"Ada", "Permissions", "Notifications", "Reminders", "Configurations"};

INSTANTIATE_TEST_SUITE_P(
    Lists, SettingsAccordionList,
    ::testing::Values(
        ListCase{"AGuestSeesOnlyTheUserSection", false, PlumoraFeatureAvailability::enabled, {"User"}},
        ListCase{"SignedInWithIntegrations", true, PlumoraFeatureAvailability::enabled,
                 signedInGroup + QStringList{"Integrations"}},
        ListCase{"VisibleDisabledIntegrationsAreListed", true, PlumoraFeatureAvailability::visibleDisabled,
                 signedInGroup + QStringList{"Integrations"}},
        ListCase{"IntegrationsOffAreLeftOut", true, PlumoraFeatureAvailability::off, signedInGroup}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SettingsAccordion, RowsCarryTheirMarkAndHoverID)
{
    const QList<SettingsSectionRow> rows =
        SettingsAccordion::rows({.signedIn = true, .displayName = QStringLiteral("Ada")});
    ASSERT_EQ(rows.size(), 6);
    EXPECT_TRUE(rows[0].showsAvatar);
    EXPECT_TRUE(rows[0].icon.isEmpty());
    EXPECT_EQ(rows[0].hoverID, QStringLiteral("settings-section-user"));
    EXPECT_FALSE(rows[3].showsAvatar);
    EXPECT_EQ(rows[3].icon, QStringLiteral("alarm.fill"));
    EXPECT_EQ(rows[3].hoverID, QStringLiteral("settings-section-reminders"));
}

TEST(SettingsAccordion, TheFeedbackFormReplacesEveryRowTheUserOneToo)
{
    EXPECT_TRUE(SettingsAccordion::rows({.signedIn = true, .expanded = SettingsAccordionSection::bugReport})
                    .isEmpty());
    EXPECT_TRUE(SettingsAccordion::showsFeedbackForm(SettingsAccordionSection::bugReport));
}

TEST(SettingsAccordion, AStoredSectionThatIsNotListedOpensNothing)
{
    for (const auto stored :
         {std::optional(SettingsAccordionSection::integrations), std::optional(SettingsAccordionSection::dev),
          std::optional<SettingsAccordionSection>()}) {
        const QList<SettingsSectionRow> rows = SettingsAccordion::rows(
            {.signedIn = true, .integrations = PlumoraFeatureAvailability::off, .expanded = stored});
        EXPECT_TRUE(openSections(rows).isEmpty());
    }
}

TEST(SettingsAccordionTaps, OneSectionIsOpenAtATime)
{
    auto open =
        SettingsAccordion::afterHeaderTap(SettingsAccordionSection::user, SettingsAccordionSection::user);
    EXPECT_EQ(open, std::nullopt);
    open = SettingsAccordion::afterHeaderTap(open, SettingsAccordionSection::reminders);
    EXPECT_EQ(open, SettingsAccordionSection::reminders);
    open = SettingsAccordion::afterHeaderTap(open, SettingsAccordionSection::configurations);
    EXPECT_EQ(open, SettingsAccordionSection::configurations);
    EXPECT_EQ(openSections(SettingsAccordion::rows({.signedIn = true, .expanded = open})),
              QStringList{"configurations"});
}

TEST(SettingsAccordionTaps, TheFeedbackToggleTwiceOpensTheUserSectionWhateverWasOpen)
{
    for (const auto before :
         {std::optional(SettingsAccordionSection::permissions), std::optional<SettingsAccordionSection>(),
          std::optional(SettingsAccordionSection::user)}) {
        const auto form = SettingsAccordion::afterFeedbackToggle(before);
        EXPECT_EQ(form, SettingsAccordionSection::bugReport);
        EXPECT_EQ(SettingsAccordion::afterFeedbackToggle(form), SettingsAccordionSection::user);
    }
}

} // namespace
} // namespace plumora
