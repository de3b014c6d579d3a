#include "PlumoraApp/Settings/SecretStoreFallbackNotice.h"

#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraPlatformKit/SecretStore/SecretStoreFallback.h"
#include "TestSupport/QtPrinters.h"

#include <QDBusConnection>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

// One run of the program over the same application-support folder: its fallback and its status line.
struct ProgramRun
{
    explicit ProgramRun(const QString& support) : fallback(support, QDBusConnection(QStringLiteral("no bus")))
    {
    }
    SecretStoreFallback fallback;
    AppStatusModel status{nullptr};
    const QString bootstrapping = status.statusMessage();
};

bool tellsTheKeyringDidNotAnswer(const AppStatusModel& status)
{
    return status.statusMessage().startsWith(QStringLiteral("The keyring did not answer"));
}

// The file's permissions are told once per install; a keyring that does not answer is told at
// every run it happens in, since it may hold secrets this run cannot reach.
TEST(SecretStoreFallbackNotice, AKeyringThatDoesNotAnswerIsToldAtEveryRunTheInstallNoticeOnce)
{
    QTemporaryDir support;
    {
        ProgramRun first(support.path());
        showSecretStoreFallbackNotice(first.fallback, first.status);
        first.fallback.noteFileInUse(QStringLiteral("no Secret Service runs on the session bus"));
        EXPECT_TRUE(first.status.statusMessage().startsWith(QStringLiteral("No keyring is available")));
    }
    {
        ProgramRun second(support.path());
        showSecretStoreFallbackNotice(second.fallback, second.status);
        second.fallback.noteFileInUse(QStringLiteral("no Secret Service runs on the session bus"));
        EXPECT_EQ(second.status.statusMessage(), second.bootstrapping) << "the install notice came twice";
        second.fallback.callLeftUnanswered(SecretStoreFallback::Unanswered::timedOut);
        EXPECT_TRUE(tellsTheKeyringDidNotAnswer(second.status))
            << second.status.statusMessage().toStdString();
    }
    {
        // During start-up, before the status line is connected.
        ProgramRun third(support.path());
        third.fallback.callLeftUnanswered(SecretStoreFallback::Unanswered::timedOut);
        showSecretStoreFallbackNotice(third.fallback, third.status);
        EXPECT_TRUE(tellsTheKeyringDidNotAnswer(third.status)) << third.status.statusMessage().toStdString();
    }
}

// A run whose keyring did not answer says so, not the install notice it would otherwise give.
TEST(SecretStoreFallbackNotice, TheUnansweredKeyringIsWhatAFreshInstallIsTold)
{
    QTemporaryDir support;
    ProgramRun run(support.path());
    showSecretStoreFallbackNotice(run.fallback, run.status);
    run.fallback.callLeftUnanswered(SecretStoreFallback::Unanswered::timedOut);
    ASSERT_TRUE(run.fallback.keepWhileUnanswered(QStringLiteral("service"), QStringLiteral("account"),
                                                 QStringLiteral("value")));
    EXPECT_TRUE(tellsTheKeyringDidNotAnswer(run.status)) << run.status.statusMessage().toStdString();
}

// A notice says where the secrets are; once the keyring takes them it no longer holds, unless the
// person was told something since.
TEST(SecretStoreFallbackNotice, ClearsWhenTheKeyringTakesTheSecrets)
{
    using Unanswered = SecretStoreFallback::Unanswered;
    struct Case
    {
        const char* name;
        Unanswered why;
        bool answered;
        bool laterLine;
        bool cleared;
    };
    const Case cases[] = {
        {"the person made the keyring", Unanswered::askingForKeyring, true, false, true},
        {"the person cancelled the keyring", Unanswered::askingForKeyring, false, false, false},
        {"the keyring answered late", Unanswered::timedOut, true, false, true},
        {"the keyring's late call failed", Unanswered::timedOut, false, false, false},
        {"another line came since", Unanswered::askingForKeyring, true, true, false},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        QTemporaryDir support;
        ProgramRun run(support.path());
        showSecretStoreFallbackNotice(run.fallback, run.status);
        run.fallback.callLeftUnanswered(row.why);
        const QString notice = run.status.statusMessage();
        ASSERT_NE(notice, run.bootstrapping);
        if (row.laterLine)
            run.status.setStatusMessage(QStringLiteral("Welcome, Demo"));
        const QString before = run.status.statusMessage();

        run.fallback.unansweredCallEnded(row.answered);

        EXPECT_EQ(run.status.statusMessage(), row.cleared ? QString() : before)
            << run.status.statusMessage().toStdString();
    }
}

} // namespace
} // namespace plumora::testing
