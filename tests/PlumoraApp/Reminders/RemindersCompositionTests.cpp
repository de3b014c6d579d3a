#include "PlumoraApp/Access/AccessModel.h"
#include "PlumoraApp/AppModel/AppModelParts.h"
#include "PlumoraApp/AppModel/AppModelTestEnvironment.h"
#include "PlumoraApp/Menu/Pages/Settings/SettingsPageModel.h"
#include "PlumoraApp/UserState/UserStateModel.h"

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

// The reminders as the production composition builds them, over the Sim desktop.
class RemindersComposition : public AppModelTestEnvironment
{
protected:
    RemindersComposition() { model = std::make_unique<AppModel>(environment()); }

    void signIn(const QString& id)
    {
        const PlumoraUserProfile profile{.id = id, .isAuthenticated = true};
        model->stateParts().access->setUserProfile(profile);
        model->stateParts().access->setAppAccessState(AccessModel::resolveAppAccessState(profile, false));
    }
    JobReminderSession& reminders() { return *model->remindersParts().jobReminders; }
    SettingsPageModel& page() { return *model->settingsPageParts().page; }
    QStringList rowPrompts()
    {
        QStringList prompts;
        for (const SettingsReminderRow& row : page().reminderRows())
            prompts << row.prompt;
        return prompts;
    }

    std::unique_ptr<AppModel> model;
};

TEST_F(RemindersComposition, TheSettingsRowsFollowTheSignedInUsersRemindersAndDeleteCancels)
{
    signIn(QStringLiteral("user-1"));
    ASSERT_EQ(model->stateParts().userState->stateUserKey(),
              std::optional<QString>(QStringLiteral("user-1")));
    const auto made = reminders().create(QStringLiteral("Stretch"), std::nullopt, 30, clock.now());
    ASSERT_TRUE(std::holds_alternative<JobReminder>(made));
    EXPECT_EQ(rowPrompts(), QStringList{QStringLiteral("Stretch")});
    EXPECT_TRUE(page().reminderRows().front().schedule.startsWith(QStringLiteral("Every 30 min · next ")));

    signIn(QStringLiteral("user-2"));
    EXPECT_TRUE(rowPrompts().isEmpty()) << "another user's rows";
    signIn(QStringLiteral("user-1"));
    ASSERT_EQ(rowPrompts().size(), 1);

    page().deleteReminderAt(0);
    EXPECT_TRUE(reminders().jobs().empty());
    EXPECT_TRUE(rowPrompts().isEmpty());
}

} // namespace
} // namespace plumora::testing
