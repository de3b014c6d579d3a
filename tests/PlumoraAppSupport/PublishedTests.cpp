#include "PlumoraAppSupport/Published.h"

#include <gtest/gtest.h>

#include <QList>
#include <QString>

#include <limits>
#include <optional>

namespace plumora {
namespace {

TEST(PublishedValue, EqualValueStoresSilentlyAndDifferentValuePublishes)
{
    QString status = QStringLiteral("Ready");
    EXPECT_FALSE(published::assignValue(status, QStringLiteral("Ready")));
    EXPECT_TRUE(published::assignValue(status, QStringLiteral("Loading")));
    EXPECT_EQ(status, QStringLiteral("Loading"));

    std::optional<double> height;
    EXPECT_FALSE(published::assignValue(height, std::nullopt));
    EXPECT_TRUE(published::assignValue(height, 120.0));
    EXPECT_FALSE(published::assignValue(height, 120.0));

    QList<int> ids{1, 2};
    EXPECT_FALSE(published::assignValue(ids, QList<int>{1, 2}));
    EXPECT_TRUE(published::assignValue(ids, QList<int>{2, 1}));
}

TEST(PublishedValue, NaNPublishesOnEveryAssignment)
{
    double level = std::numeric_limits<double>::quiet_NaN();
    EXPECT_TRUE(published::assignValue(level, std::numeric_limits<double>::quiet_NaN()));
    EXPECT_TRUE(published::assignValue(level, std::numeric_limits<double>::quiet_NaN()));
}

TEST(PublishedIdentity, SameObjectPublishesNothingAndAnotherObjectPublishes)
{
    int first = 0;
    int second = 0;
    int* stored = &first;
    EXPECT_FALSE(published::assignIdentity(stored, &first));
    EXPECT_TRUE(published::assignIdentity(stored, &second));
    EXPECT_EQ(stored, &second);
}

TEST(PublishedAlways, EveryAssignmentPublishes)
{
    int session = 0;
    int* stored = &session;
    EXPECT_TRUE(published::assignAlways(stored, &session));
}

} // namespace
} // namespace plumora
