#include "PlumoraApp/Desktop/Stage/DesktopStageActionsRelay.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace plumora {
namespace {

class CountingActions : public DesktopStageActions
{
public:
    void handleDesktopPrimaryTap() override { calls.emplace_back("primary"); }
    void handleDesktopSecondaryTap() override { calls.emplace_back("secondary"); }
    bool equipAccessory(const QString& accessoryID, const QString&, const QString&) override
    {
        calls.push_back("equip " + accessoryID.toStdString());
        return true;
    }
    void tappableHeadLineTapped() override { calls.emplace_back("headLine"); }
    void syncOverlayInteractionMode() override { calls.emplace_back("sync"); }
    void focusOverlayForDesktopInteraction() override { calls.emplace_back("focus"); }

    std::vector<std::string> calls;
};

void actOnEverything(DesktopStageActions& actions, std::vector<bool>& equipped)
{
    actions.handleDesktopPrimaryTap();
    actions.handleDesktopSecondaryTap();
    equipped.push_back(actions.equipAccessory(QStringLiteral("hat"), QStringLiteral("zuva"), QString()));
    actions.tappableHeadLineTapped();
    actions.syncOverlayInteractionMode();
    actions.focusOverlayForDesktopInteraction();
}

// Before the controller joins and after it leaves, the stage's steps are skipped and nothing is
// equipped; while it is joined, each reaches it.
TEST(DesktopStageActionsRelay, ReachesTheJoinedActionsOnlyWhileTheyAreJoined)
{
    DesktopStageActionsRelay relay;
    CountingActions controller;
    std::vector<bool> equipped;
    actOnEverything(relay, equipped);
    {
        const DesktopStageActionsRelay::Joined joined(relay, controller);
        actOnEverything(relay, equipped);
    }
    actOnEverything(relay, equipped);
    EXPECT_EQ(controller.calls,
              (std::vector<std::string>{"primary", "secondary", "equip hat", "headLine", "sync", "focus"}));
    EXPECT_EQ(equipped, (std::vector<bool>{false, true, false}));
}

} // namespace
} // namespace plumora
