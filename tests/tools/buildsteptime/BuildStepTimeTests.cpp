#include "TestSupport/Fixtures.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using plumora::testing::sourcePath;

struct StepTimeResult
{
    int exitCode = -1;
    QString output;
};

// Runs tools/build-step-time.sh on a build folder holding only `log` as its .ninja_log.
StepTimeResult stepTimeOf(const QByteArray& log, int longest = 2)
{
    QTemporaryDir build;
    QFile file(build.filePath(QStringLiteral(".ninja_log")));
    if (!build.isValid() || !file.open(QIODevice::WriteOnly) || file.write(log) != log.size())
        return {};
    file.close();
    QProcess script;
    script.start(QStringLiteral("bash"), {sourcePath(QStringLiteral("tools/build-step-time.sh")),
                                          build.path(), QString::number(longest)});
    if (!script.waitForFinished(30'000))
        return {};
    return {script.exitCode(),
            QString::fromUtf8(script.readAllStandardOutput() + script.readAllStandardError())};
}

TEST(BuildStepTime, CountsEachStepOnceAtItsLastRun)
{
    // a.o ran twice (the second run counts); gen.h and gen.cpp are one step's two outputs.
    const QByteArray log = "# ninja log v5\n"
                           "0\t9000\t1\tlib/a.o\taaa\n"
                           "0\t2000\t1\tlib/CMakeFiles/x.dir/Unity/unity_0_cxx.cxx.o\tbbb\n"
                           "100\t1100\t1\tgen.h\tccc\n"
                           "100\t1100\t1\tgen.cpp\tccc\n"
                           "20000\t23000\t2\tlib/a.o\tddd\n";

    const StepTimeResult result = stepTimeOf(log);

    ASSERT_EQ(result.exitCode, 0) << result.output.toStdString();
    EXPECT_TRUE(result.output.contains(
        QStringLiteral("build steps: 3, 1 of them unity batches; summed step time 6 s")))
        << result.output.toStdString();
    // The longest first, at the time of its last run.
    EXPECT_LT(result.output.indexOf(QStringLiteral("3.0 s  lib/a.o")),
              result.output.indexOf(QStringLiteral("2.0 s  lib/CMakeFiles/x.dir/Unity/unity_0_cxx.cxx.o")));
    EXPECT_FALSE(result.output.contains(QStringLiteral("9.0 s")));
}

TEST(BuildStepTime, AFolderWithoutALogIsAnError)
{
    QTemporaryDir empty;
    QProcess script;
    script.start(QStringLiteral("bash"),
                 {sourcePath(QStringLiteral("tools/build-step-time.sh")), empty.path()});
    ASSERT_TRUE(script.waitForFinished(30'000));
    EXPECT_EQ(script.exitCode(), 1);
    EXPECT_TRUE(script.readAllStandardError().contains("no ninja log"));
}

} // namespace
