#include "PlumoraLocalBackend/Auth/LocalPasswordHash.h"

#include <gtest/gtest.h>

namespace plumora {
namespace {

TEST(LocalPasswordHash, MatchesOnlyItsOwnPassword)
{
    const LocalScryptCost quick{4, 8, 1};
    const QString hash = LocalPasswordHash::make(QStringLiteral("correct horse"), quick);
    EXPECT_TRUE(hash.startsWith(QStringLiteral("$scrypt$ln=4,r=8,p=1$")));
    EXPECT_TRUE(LocalPasswordHash::matches(QStringLiteral("correct horse"), hash));
    EXPECT_FALSE(LocalPasswordHash::matches(QStringLiteral("correct horsE"), hash));
    EXPECT_FALSE(LocalPasswordHash::matches(QString(), hash));
}

TEST(LocalPasswordHash, TheStoredCostIsTheOneUsedToCheck)
{
    // Made at the production cost, checked by a program whose cost for new hashes is lower.
    const QString strong = LocalPasswordHash::make(QStringLiteral("pw-123456"), LocalScryptCost{});
    EXPECT_TRUE(strong.startsWith(QStringLiteral("$scrypt$ln=15,r=8,p=1$"))) << strong.toStdString();
    EXPECT_TRUE(LocalPasswordHash::matches(QStringLiteral("pw-123456"), strong));
}

TEST(LocalPasswordHash, DamagedHashesMatchNothing)
{
    const QString hash = LocalPasswordHash::make(QStringLiteral("pw"), LocalScryptCost{4, 8, 1});
    const QStringList parts = hash.split(u'$');
    ASSERT_EQ(parts.size(), 5);
    const QString cases[] = {
        QString(),
        QStringLiteral("pw"),
        QStringLiteral("$scrypt$ln=4,r=8,p=1$") + parts[3],                    // no hash
        QStringLiteral("$scrypt$ln=5,r=8,p=1$") + parts[3] + u'$' + parts[4],  // another cost
        QStringLiteral("$scrypt$ln=40,r=8,p=1$") + parts[3] + u'$' + parts[4], // a cost out of bounds
        QStringLiteral("$scrypt$ln=4,r=8,p=1$") + parts[3] + u'$' + parts[4].left(10),
    };
    for (const QString& stored : cases) {
        SCOPED_TRACE(stored.toStdString());
        EXPECT_FALSE(LocalPasswordHash::matches(QStringLiteral("pw"), stored));
    }
}

} // namespace
} // namespace plumora
