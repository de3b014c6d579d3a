#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Desktop/DesktopPartsHarness.h"
#include "PlumoraApp/Desktop/Stage/DesktopChatNeighbour.h"

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

using DesktopNeighbourAdapters = DesktopPartsTest;

TEST_F(DesktopNeighbourAdapters, TheChatClosesItsComposer)
{
    DesktopChatNeighbour neighbour(chat);
    chat.setDesktopChatExpanded(true);
    neighbour.collapseDesktopChat();
    EXPECT_FALSE(chat.desktopChatExpanded());
}

} // namespace
} // namespace plumora::testing
