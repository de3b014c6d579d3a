#include "PlumoraApp/Social/Gifts/FriendGiftQueue.h"
#include "TestSupport/QtPrinters.h"

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

PlumoraFriendGift gift(const char* id, qint64 sentAt)
{
    PlumoraFriendGift g;
    g.id = QUuid::fromString(QLatin1String(id));
    g.sentAt = QDateTime::fromSecsSinceEpoch(sentAt, Qt::UTC);
    return g;
}

TEST(FriendGiftQueueOrder, EarlierFirstThenTheUpperCaseIdWithDigitsBeforeLetters)
{
    std::vector<PlumoraFriendGift> gifts{gift("b0000000-0000-0000-0000-000000000000", 100),
                                         gift("10000000-0000-0000-0000-000000000000", 100),
                                         gift("f0000000-0000-0000-0000-000000000000", 50)};
    FriendGiftQueue::sortIntoQueueOrder(gifts);
    ASSERT_EQ(gifts.size(), 3u);
    EXPECT_EQ(gifts[0].id.toString(QUuid::WithoutBraces),
              QStringLiteral("f0000000-0000-0000-0000-000000000000"));
    EXPECT_EQ(gifts[1].id.toString(QUuid::WithoutBraces),
              QStringLiteral("10000000-0000-0000-0000-000000000000"));
    EXPECT_EQ(gifts[2].id.toString(QUuid::WithoutBraces),
              QStringLiteral("b0000000-0000-0000-0000-000000000000"));
}

} // namespace
} // namespace plumora::testing
