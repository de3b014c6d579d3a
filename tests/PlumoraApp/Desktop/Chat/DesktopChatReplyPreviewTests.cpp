#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Chat/DesktopChatModelPorts.h"
#include "PlumoraApp/Chat/QuietDesktopChatNeighbours.h"
#include "PlumoraApp/Desktop/Chat/DesktopChatReplyPreview.h"
#include "PlumoraAppSupport/UserDefaults.h"
#include "TestSupport/QtPrinters.h"
#include "TestSupport/VirtualClockTest.h"

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

class NoPackSelected : public DesktopChatCompanionSource
{
public:
    const CompanionPack* selectedPack() const override { return nullptr; }
};

// The preview over the desktop chat model, on the virtual clock.
class ReplyPreview : public VirtualClockTest
{
protected:
    QStringList transcript() const
    {
        QStringList lines;
        for (const DesktopChatBubble& bubble : chat.desktopChatBubbles())
            lines.append(bubble.text);
        return lines;
    }

    std::unique_ptr<UserDefaults> defaults = UserDefaults::inMemory();
    NoPackSelected companion;
    QuietDesktopChatModel chat{
        {.clock = clock, .defaults = *defaults, .companion = companion, .identity = nullptr}};
    DesktopChatReplyPreview preview{{.clock = clock, .chat = chat}};
};

TEST_F(ReplyPreview, ALineShownWithADelayIsArchivedIntoTheTranscriptOnceItRunsOut)
{
    preview.show(QStringLiteral("Good morning!"), seconds(5));
    advanceSeconds(4.9);
    EXPECT_EQ(chat.desktopReplyPreviewMessage(), std::optional<QString>(QStringLiteral("Good morning!")));
    advanceSeconds(0.2);
    EXPECT_FALSE(chat.desktopReplyPreviewMessage());
    EXPECT_EQ(transcript(), QStringList{QStringLiteral("Good morning!")});
}

TEST_F(ReplyPreview, ADifferentLineArchivesTheShownOneFirstAndItsOwnDelayStartsAgain)
{
    preview.show(QStringLiteral("First."), seconds(5));
    advanceSeconds(3);
    preview.show(QStringLiteral("Second."), seconds(5));
    EXPECT_EQ(transcript(), QStringList{QStringLiteral("First.")});
    advanceSeconds(3);
    EXPECT_EQ(chat.desktopReplyPreviewMessage(), std::optional<QString>(QStringLiteral("Second.")))
        << "the first line's archive does not take the second";
    advanceSeconds(2.1);
    EXPECT_EQ(transcript(), QStringList({QStringLiteral("First."), QStringLiteral("Second.")}));
}

// Setting the line again, even to the same text, makes it a new line.
TEST_F(ReplyPreview, AnArchiveScheduledBeforeTheLineWasSetAgainDoesNothing)
{
    preview.show(QStringLiteral("On my way"), std::nullopt);
    preview.scheduleArchive(seconds(2), true);
    preview.setMessage(QStringLiteral("On my way"));
    advanceSeconds(3);
    EXPECT_EQ(chat.desktopReplyPreviewMessage(), std::optional<QString>(QStringLiteral("On my way")));
    EXPECT_TRUE(transcript().isEmpty());
}

TEST_F(ReplyPreview, ABlankLineIsNotShown)
{
    preview.show(QStringLiteral("Hello."), std::nullopt);
    const std::uint64_t generation = preview.generation();
    preview.show(QStringLiteral("  \n"), seconds(1));
    EXPECT_EQ(chat.desktopReplyPreviewMessage(), std::optional<QString>(QStringLiteral("Hello.")));
    EXPECT_EQ(preview.generation(), generation);
}

} // namespace
} // namespace plumora::testing
