#include "PlumoraApp/Account/PlumoraProfileAvatar.h"
#include "PlumoraApp/DesignSystem/PlumoraChrome.h"
#include "PlumoraCore/Models/PlumoraUserProfile.h"

#include "TestSupport/QtPrinters.h"

#include <gtest/gtest.h>

namespace plumora {
namespace {

namespace Avatar = PlumoraProfileAvatar;

TEST(AvatarGradient, IsChosenByIdThenEmailThenDisplayName)
{
    const auto id = std::optional<QString>(QStringLiteral("A1"));
    const auto email = std::optional<QString>(QStringLiteral("ada@example.com"));
    EXPECT_EQ(Avatar::gradientSeed(id, email, QStringLiteral("Ada")), "A1");
    EXPECT_EQ(Avatar::gradientSeed(std::nullopt, email, QStringLiteral("Ada")), "ada@example.com");
    EXPECT_EQ(Avatar::gradientSeed(std::nullopt, std::nullopt, QStringLiteral("Ada")), "Ada");
}

struct SeedCase
{
    const char* name;
    QString seed;
    int index;
};

class AvatarGradientIndex : public ::testing::TestWithParam<SeedCase>
{
};

TEST_P(AvatarGradientIndex, SumsTheScalarValues)
{
    EXPECT_EQ(Avatar::gradientIndex(GetParam().seed), GetParam().index);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AvatarGradientIndex,
    ::testing::Values(SeedCase{"ada", QStringLiteral("Ada"), 2},       // 65 + 100 + 97 = 262
                      SeedCase{"guest", QStringLiteral("Profile"), 1}, // 721
                      SeedCase{"empty", QString(), 0},
                      // U+1F600 is one scalar (128512), not two UTF-16 units (55357 + 56832).
                      SeedCase{"emojiCountsOnce", QString::fromUcs4(U"\U0001F600"), 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AvatarGradient, PaletteRowsRunInOrder)
{
    EXPECT_EQ(Avatar::avatarGradientColors(2),
              (Avatar::GradientPair{PlumoraChrome::accentA(), PlumoraChrome::accentC()}));
    const auto peach = Avatar::avatarGradientColors(3);
    EXPECT_NEAR(peach.first.redF(), 0.99, 1e-3);
    EXPECT_NEAR(peach.first.greenF(), 0.62, 1e-3);
    EXPECT_NEAR(peach.first.blueF(), 0.43, 1e-3);
    const auto green = Avatar::avatarGradientColors(4);
    EXPECT_NEAR(green.first.greenF(), 0.74, 1e-3);
    EXPECT_EQ(green.second, PlumoraChrome::accentA());
    EXPECT_EQ(Avatar::avatarGradientColors(7), Avatar::avatarGradientColors(2)) << "indexes wrap";
}

TEST(AvatarMetrics, RingHasAOnePointFloorAndTheMonogramScales)
{
    EXPECT_DOUBLE_EQ(Avatar::ringWidth(10), 1);
    EXPECT_DOUBLE_EQ(Avatar::ringWidth(40), 2);
    EXPECT_DOUBLE_EQ(Avatar::monogramPointSize(10), 3.6);
    EXPECT_DOUBLE_EQ(Avatar::monogramPointSize(40), 14.4);
}

TEST(AvatarPicture, LoadsOverHttpsFromThisMachineOrFromALocalFile)
{
    struct Case
    {
        const char* url;
        bool loadable;
    };
    for (const Case& c : {Case{"https://cdn.example.com/avatars/a.jpg", true},
                          Case{"http://127.0.0.1:54321/storage/v1/object/public/avatars/a.png", true},
                          Case{"http://localhost:8080/a.png", true}, Case{"http://[::1]:8080/a.png", true},
                          Case{"http://cdn.example.com/a.jpg", false}, Case{"http://10.0.0.7/a.jpg", false},
                          Case{"ftp://example.com/a.jpg", false}, Case{"", false}})
        EXPECT_EQ(Avatar::isLoadablePictureURL(QUrl(QString::fromLatin1(c.url))), c.loadable) << c.url;
    EXPECT_TRUE(Avatar::isLoadablePictureURL(QUrl::fromLocalFile(QStringLiteral("/tmp/a.png"))));
}

// Another person's address is theirs to choose: only the web over https or the backend's own
// picture folder opens, never one of this machine's files or another local service.
TEST(AvatarPicture, AnotherPersonsPictureOpensOnlyOverHttpsOrFromTheBackendsPictureFolder)
{
    const QUrl pictures(QStringLiteral("http://127.0.0.1:54321/storage/v1/object/public/avatars/"));
    struct Case
    {
        const char* url;
        bool loadable;
    };
    for (const Case& c :
         {Case{"https://cdn.example.com/a.jpg", true},
          Case{"http://127.0.0.1:54321/storage/v1/object/public/avatars/maren/a.png?v=2", true},
          Case{"file:///home/ada/.ssh/id_ed25519", false}, Case{"http://127.0.0.1:631/printers", false},
          Case{"http://127.0.0.1:54321/rest/v1/profiles", false},
          Case{"http://127.0.0.1:54321/storage/v1/object/public/avatars/../private/x", false},
          Case{"http://127.0.0.1:54321/storage/v1/object/public/avatars/%2e%2e/private/x", false},
          Case{"http://user@127.0.0.1:54321/storage/v1/object/public/avatars/a.png", false},
          Case{"http://localhost:54321/storage/v1/object/public/avatars/a.png", false},
          Case{"http://cdn.example.com/storage/v1/object/public/avatars/a.png", false}, Case{"", false}})
        EXPECT_EQ(Avatar::isLoadableOtherUsersPictureURL(QUrl(QString::fromLatin1(c.url)), pictures),
                  c.loadable)
            << c.url;
    EXPECT_FALSE(Avatar::isLoadableOtherUsersPictureURL(
        QUrl(QStringLiteral("http://127.0.0.1:54321/storage/v1/object/public/avatars/a.png")), std::nullopt))
        << "without a backend only https opens";
}

TEST(AvatarFace, ComesFromTheProfilesIdentityAndMonogram)
{
    PlumoraUserProfile ada;
    ada.displayName = QStringLiteral("Ada");
    PlumoraProfileAvatarFace face = Avatar::face(ada);
    EXPECT_EQ(face.initials, QStringLiteral("A"));
    EXPECT_EQ(face.gradientEnd, PlumoraChrome::accentC()); // row 2
    EXPECT_EQ(face.avatarURL, QUrl());

    // With an ID the ID picks the colours, whatever the name.
    ada.id = QStringLiteral("A1"); // 65 + 49 = 114: row 4
    ada.avatarURL = QUrl(QStringLiteral("https://cdn.example.com/avatars/a1.jpg"));
    face = Avatar::face(ada);
    EXPECT_EQ(face.gradientEnd, PlumoraChrome::accentA());
    EXPECT_NEAR(face.gradientStart.greenF(), 0.74, 1e-3);
    EXPECT_EQ(face.avatarURL, *ada.avatarURL);
    EXPECT_EQ(Avatar::face(PlumoraUserProfile::guest()).initials, QStringLiteral("P"));
}

} // namespace
} // namespace plumora
