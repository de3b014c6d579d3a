#include "PlumoraPlatformKit/Applications/ProgramRunner.h"

#include "TestSupport/QtPrinters.h"
#include "TestSupport/TaskWait.h"

#include <gtest/gtest.h>

namespace plumora {
namespace {

using testing::waitForTaskResult;

ProgramRunResult shell(const QString& script, QStringList more = {})
{
    return waitForTaskResult(
        ProgramRunner::run(QStringLiteral("/bin/sh"), QStringList{"-c", script, "sh"} + more));
}

TEST(ProgramRunnerTest, AnswersTheTrimmedOutput)
{
    EXPECT_EQ(shell("printf '  playing\\n'"), (ProgramRunResult{true, "playing", {}}));
    EXPECT_EQ(shell("true"), (ProgramRunResult{true, {}, {}}));
}

TEST(ProgramRunnerTest, AFailureCarriesTheErrorTextOrTheExitCode)
{
    EXPECT_EQ(shell("echo out; echo '  no such player ' >&2; exit 3"),
              (ProgramRunResult{false, {}, "no such player"}));
    EXPECT_EQ(shell("exit 7"), (ProgramRunResult{false, {}, "sh exited with code 7"}));
}

TEST(ProgramRunnerTest, ArgumentsReachTheProgramUnchangedAndUnexpanded)
{
    const QString awkward = QStringLiteral("say \"hi\"\n$(id) `id` ; & | *");
    EXPECT_EQ(shell("printf '%s' \"$1\"", {awkward}).output, awkward);
}

TEST(ProgramRunnerTest, AProgramThatCannotStartIsAFailureNotAHang)
{
    const ProgramRunResult result =
        waitForTaskResult(ProgramRunner::run(QStringLiteral("/nonexistent/program"), {}));
    EXPECT_FALSE(result.succeeded);
    EXPECT_TRUE(result.errorMessage.startsWith(QStringLiteral("program could not be started")))
        << result.errorMessage.toStdString();
}

} // namespace
} // namespace plumora
