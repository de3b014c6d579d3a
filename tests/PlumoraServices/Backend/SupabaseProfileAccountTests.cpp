#include "ProfileServiceTestSupport.h"

#include "PlumoraServices/Backend/SupabaseProfileMapping.h"

#include <QUrlQuery>

namespace plumora::testing {
namespace {

using Identity = SupabaseProfileService::PlumoraIdentity;

class ProfileAccount : public ProfileServiceTest
{
protected:
    ServiceCall<Identity> ensureIdentity()
    {
        return call<Identity>(
            [this](TaskContext context) { return service().ensurePlumoraIdentity(context); });
    }
    ServiceCall<PlumoraUserProfile> rename(const QString& name)
    {
        return call<PlumoraUserProfile>(
            [this, name](TaskContext context) { return service().updateDisplayName(context, name); });
    }
    ServiceCall<PlumoraUserProfile> uploadAvatar(const QByteArray& bytes)
    {
        return call<PlumoraUserProfile>(
            [this, bytes](TaskContext context) { return service().uploadAvatar(context, bytes); });
    }
    ServiceCall<PlumoraUserProfile> recordOnboardingCompleted()
    {
        return call<PlumoraUserProfile>(
            [this](TaskContext context) { return service().recordOnboardingCompleted(context); });
    }
    ServiceCall<PlumoraUserProfile> saveRecord(const PlumoraAppAccessGateRecord& record)
    {
        return call<PlumoraUserProfile>([this, record](TaskContext context) {
            return service().updateAppAccessGateRecord(context, record);
        });
    }

    static Json identityRow(const char* username, int discriminator)
    {
        Json row = Json::object();
        row["plumora_username"] = username;
        row["plumora_discriminator"] = discriminator;
        return row;
    }

    QString avatarPath() const
    {
        return QStringLiteral("avatars/") + adaId.toLower() + QStringLiteral("/avatar.jpg");
    }
};

TEST_F(ProfileAccount, SignedOutEveryOperationFailsAndSendsNothing)
{
    std::vector<std::function<std::optional<ProfileError>()>> failures = {
        [&] { return ensureIdentity().failure<ProfileError>(); },
        [&] { return rename(QStringLiteral("Ada")).failure<ProfileError>(); },
        [&] { return uploadAvatar("jpeg").failure<ProfileError>(); },
        [&] { return saveRecord(PlumoraAppAccessGateRecord{}).failure<ProfileError>(); },
        [&] { return recordOnboardingCompleted().failure<ProfileError>(); },
    };
    for (auto& failure : failures) {
        const auto error = failure();
        ASSERT_TRUE(error);
        EXPECT_EQ(error->description(), QStringLiteral("No authenticated profile is available yet."));
    }
    EXPECT_EQ(requestCount(), 0u);
}

TEST_F(ProfileAccount, TheIdentityIsTheFirstRowTheFunctionAnswersForTheCaller)
{
    QString seenUser;
    backend.addRpc(QStringLiteral("ensure_plumora_identity"), [&](const QString& userId, const Json&) {
        seenUser = userId;
        return Json::array({identityRow("ada", 1815), identityRow("other", 7)});
    });
    signIn();
    EXPECT_EQ(ensureIdentity().result(), (Identity{QStringLiteral("ada"), 1815}));
    EXPECT_EQ(seenUser, adaId);
}

TEST_F(ProfileAccount, AnEmptyOrMalformedIdentityReplyFails)
{
    Json reply = Json::array();
    backend.addRpc(QStringLiteral("ensure_plumora_identity"),
                   [&](const QString&, const Json&) { return reply; });
    signIn();
    const auto empty = ensureIdentity().failure<ProfileError>();
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->kind(), ProfileError::Kind::missingAuthenticatedUser);

    Json partial = identityRow("ada", 1);
    partial.erase("plumora_discriminator");
    reply = Json::array({partial});
    EXPECT_TRUE(ensureIdentity().failure<DecodeError>());
}

TEST_F(ProfileAccount, TheNameIsSavedTrimmedUnderBothKeysAndOtherKeysTravelBack)
{
    Json metadata = Json::object();
    metadata["theme"] = "dusk";
    adaId = backend.addUser(QStringLiteral("zoe@example.com"), QString::fromLatin1(password), metadata);
    call<PlumoraUserProfile>([this](TaskContext context) {
        return service().signIn(context, QStringLiteral("zoe@example.com"), QString::fromLatin1(password));
    }).result();

    const PlumoraUserProfile renamed = rename(QStringLiteral("  Zoe Q \n")).result();
    EXPECT_EQ(renamed.displayName, QStringLiteral("Zoe Q"));
    const Json stored = backend.userMetadata(adaId);
    EXPECT_EQ(stored.at("display_name"), "Zoe Q");
    EXPECT_EQ(stored.at("full_name"), "Zoe Q");
    EXPECT_EQ(stored.at("theme"), "dusk");
    EXPECT_EQ(service().locallyPersistedProfile(), renamed) << "the client keeps the updated user";

    // An empty name is saved; the shown name then comes from the e-mail.
    EXPECT_EQ(rename(QStringLiteral(" ")).result().displayName, QStringLiteral("Zoe"));
    EXPECT_EQ(backend.userMetadata(adaId).at("full_name"), "");
}

// The account's own record of a finished onboarding, which a sign-in on another machine reads.
TEST_F(ProfileAccount, AFinishedOnboardingIsKeptInTheAccountAndReadBackAtTheNextSignIn)
{
    Json metadata = Json::object();
    metadata["theme"] = "dusk";
    adaId = backend.addUser(QStringLiteral("zoe@example.com"), QString::fromLatin1(password), metadata);
    const auto signInAsZoe = [this] {
        return call<PlumoraUserProfile>([this](TaskContext context) {
                   return service().signIn(context, QStringLiteral("zoe@example.com"),
                                           QString::fromLatin1(password));
               })
            .result();
    };
    EXPECT_FALSE(signInAsZoe().onboardingCompleted);

    EXPECT_TRUE(recordOnboardingCompleted().result().onboardingCompleted);
    const Json stored = backend.userMetadata(adaId);
    EXPECT_EQ(stored.at("plumora_onboarding_completed"), true);
    EXPECT_EQ(stored.at("theme"), "dusk") << "the other keys travel back";
    EXPECT_TRUE(signInAsZoe().onboardingCompleted);
}

TEST_F(ProfileAccount, AnAvatarGoesToTheUsersObjectAndItsAddressCarriesTheVersion)
{
    signIn();
    const PlumoraUserProfile first = uploadAvatar("first jpeg").result();

    EXPECT_EQ(backend.objects().at(avatarPath()), QByteArray("first jpeg"));
    const RecordedRequest upload =
        backend.requestsTo(QStringLiteral("/storage/v1/object/") + avatarPath()).at(0);
    EXPECT_EQ(upload.header("Content-Type"), "image/jpeg");
    EXPECT_EQ(upload.header("x-upsert"), "true");
    EXPECT_EQ(upload.header("cache-control"), "max-age=3600");

    const QString version = QString::number(clock.now().toSecsSinceEpoch());
    const Json stored = backend.userMetadata(adaId);
    EXPECT_EQ(stored.at("avatar_path"), (adaId.toLower() + QStringLiteral("/avatar.jpg")).toStdString());
    EXPECT_EQ(stored.at("avatar_version"), version.toStdString());
    const QUrl publicAddress =
        backend.server().url(QStringLiteral("/storage/v1/object/public/") + avatarPath());
    EXPECT_EQ(stored.at("avatar_url"), publicAddress.toString().toStdString());
    ASSERT_TRUE(first.avatarURL);
    EXPECT_EQ(QUrlQuery(*first.avatarURL).queryItemValue(QStringLiteral("v")), version);

    advanceSeconds(1);
    const PlumoraUserProfile second = uploadAvatar("second jpeg").result();
    EXPECT_NE(second.avatarURL, first.avatarURL) << "the same object, a new address";
    EXPECT_EQ(backend.objects().at(avatarPath()), QByteArray("second jpeg"));
}

TEST_F(ProfileAccount, AMissingBucketAndAStoragePolicyRefusalHaveTheirOwnSentences)
{
    signIn();
    Json notFound = Json::object();
    notFound["statusCode"] = "404";
    notFound["error"] = "Bucket not found";
    notFound["message"] = "Bucket not found";
    backend.answerNextWith("POST", QStringLiteral("/storage/v1/object/") + avatarPath(),
                           ScriptedReply::json(notFound, 400));
    const auto missing = uploadAvatar("jpeg").failure<ProfileError>();
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->description(),
              QStringLiteral("Avatar uploads need a public Supabase Storage bucket named "
                             "avatars with authenticated upload policies."));

    Json refusal = Json::object();
    refusal["statusCode"] = "403";
    refusal["error"] = "Unauthorized";
    refusal["message"] = "new row violates row-level security policy";
    backend.answerNextWith("POST", QStringLiteral("/storage/v1/object/") + avatarPath(),
                           ScriptedReply::json(refusal, 400));
    const auto refused = uploadAvatar("jpeg").failure<ProfileError>();
    ASSERT_TRUE(refused);
    EXPECT_EQ(
        refused->description(),
        QStringLiteral("Avatar uploads are blocked by the Supabase Storage policy for the avatars bucket."));
    EXPECT_FALSE(backend.userMetadata(adaId).contains("avatar_path"))
        << "a refused upload changes no metadata";
}

TEST_F(ProfileAccount, AStalledMetadataSaveTimesOutAsSaveAvatar)
{
    signIn();
    backend.answerNextWith("PUT", QStringLiteral("/auth/v1/user"), ScriptedReply::noAnswer());
    auto upload = uploadAvatar("jpeg");
    ASSERT_TRUE(waitUntil([&] { return !backend.requestsTo(QStringLiteral("/auth/v1/user")).empty(); }));
    advanceSeconds(15);
    const auto error = upload.failure<ProfileError>();
    ASSERT_TRUE(error);
    EXPECT_EQ(*error, ProfileError::requestTimedOut(QStringLiteral("Save avatar")));
}

TEST_F(ProfileAccount, SavingARecordReplacesEveryAccessKeyAndClearsTheRepairFlag)
{
    Json metadata = Json::object();
    metadata["plumora_app_access_kuid"] = "old-kuid";
    metadata["plumora_app_access_repair_required"] = true;
    metadata["theme"] = "dusk";
    adaId = backend.addUser(QStringLiteral("zoe@example.com"), QString::fromLatin1(password), metadata);
    const PlumoraUserProfile before = call<PlumoraUserProfile>([this](TaskContext context) {
                                          return service().signIn(context, QStringLiteral("zoe@example.com"),
                                                                  QString::fromLatin1(password));
                                      }).result();
    EXPECT_TRUE(before.appAccessGateRepairRequired);

    PlumoraAppAccessGateRecord record;
    record.allowedToUseApp = false;
    record.jurisdiction = QStringLiteral("US-CA");
    record.evaluatedAt = QDateTime(QDate(2026, 5, 6), QTime(7, 8, 9), Qt::UTC);
    record.ageStatus = QStringLiteral("minor");
    record.kuid = QString();
    const PlumoraUserProfile saved = saveRecord(record).result();

    const Json stored = backend.userMetadata(adaId);
    EXPECT_FALSE(stored.contains("plumora_app_access_kuid"));
    EXPECT_FALSE(stored.contains("plumora_app_access_repair_required"));
    EXPECT_EQ(stored.at("plumora_app_access_age_status"), "minor");
    EXPECT_EQ(stored.at("theme"), "dusk");
    EXPECT_EQ(saved.appAccessGateRecord,
              (PlumoraAppAccessGateRecord{false, QStringLiteral("US-CA"), record.evaluatedAt,
                                          QStringLiteral("minor"), std::nullopt, std::nullopt}));
    EXPECT_FALSE(saved.appAccessGateRepairRequired);
}

} // namespace
} // namespace plumora::testing
