// How a program that uses the local backend ends: the threads that used the crypto library wind
// down past the end of main, so the library must still stand when the exit handlers have run.
// Each case runs the child program (CryptoLibraryLifetimeChild.cpp) and reads its exit code.
#include <QCoreApplication>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

struct LifetimeCase
{
    const char* name;
    const char* mode;
    // The child's code: 0 the library stood to the end, 3 it was torn down first.
    int exitCode;
};

class CryptoLibraryLifetime : public ::testing::TestWithParam<LifetimeCase>
{
};

TEST_P(CryptoLibraryLifetime, AtTheLastExitHandler)
{
    const LifetimeCase& c = GetParam();
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(QCoreApplication::applicationDirPath() + QStringLiteral("/plumora_crypto_lifetime_child"),
                {QString::fromLatin1(c.mode)});
    ASSERT_TRUE(child.waitForStarted()) << child.errorString().toStdString();
    ASSERT_TRUE(child.waitForFinished(60000));
    ASSERT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), c.exitCode);
}

INSTANTIATE_TEST_SUITE_P(Cases, CryptoLibraryLifetime,
                         ::testing::Values(
                             // A pool thread still freeing its state then would free it a second time.
                             LifetimeCase{"keptUntilTheProcessEnds", "keep", 0},
                             // What the keeping guards against: the check sees a teardown where there is one.
                             LifetimeCase{"leftToItsOwnExitHandlerItIsTornDown", "default", 3}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
