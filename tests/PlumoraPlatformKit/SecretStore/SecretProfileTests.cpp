#include "PlumoraPlatformKit/SecretStore/SecretProfile.h"

#include "TestSupport/QtPrinters.h"

#include <gtest/gtest.h>

namespace plumora {
namespace {

// Which profile takes over the items from before items named their profile: only the login's
// own, however its folder is spelt.
TEST(SecretProfile, OnlyTheLoginsOwnDataFolderTakesOverItemsThatNameNoProfile)
{
    const QString own = QStringLiteral("/home/ada/.local/share/Fablewisp");
    struct Row
    {
        const char* name;
        QString dataFolder;
        QString keyedFolder;
        bool adopts;
    };
    const Row rows[] = {
        {"the login's own home", own, own, true},
        {"the same folder spelt with a trailing slash and a detour",
         QStringLiteral("/home/ada/.local/share/../share/Fablewisp/"), own, true},
        {"a second person's home on the same login", QStringLiteral("/tmp/maren/.local/share/Fablewisp"),
         QStringLiteral("/tmp/maren/.local/share/Fablewisp"), false},
        {"another data home in the login's own home", QStringLiteral("/home/ada/data/Fablewisp"),
         QStringLiteral("/home/ada/data/Fablewisp"), false},
    };
    for (const Row& row : rows) {
        const SecretProfile profile = SecretProfile::of(row.dataFolder, own);
        EXPECT_EQ(profile.dataFolder, row.keyedFolder) << row.name;
        EXPECT_EQ(profile.adoptsUnkeyedEntries, row.adopts) << row.name;
    }
}

TEST(SecretProfile, TheKeyringsServiceNameNamesTheProfile)
{
    const QString service = QStringLiteral("com.plumora.fablewisp.auth");
    EXPECT_EQ(SecretProfile::of(QStringLiteral("/tmp/maren/.local/share/Fablewisp"), QString())
                  .keyringService(service),
              QStringLiteral("com.plumora.fablewisp.auth@/tmp/maren/.local/share/Fablewisp"));
    EXPECT_EQ(SecretProfile{}.keyringService(service), service) << "a store of no profile";
    EXPECT_FALSE(SecretProfile::of(QString(), QString()).adoptsUnkeyedEntries);
}

} // namespace
} // namespace plumora
