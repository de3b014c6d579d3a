#include "PlumoraApp/Desktop/Stage/OverlayRootState.h"
#include "PlumoraApp/Gags/DoruJobChaseSession.h"
#include "PlumoraApp/Gags/GagsFixture.h"

namespace plumora::testing {
namespace {

using Messages = std::vector<QString>;
using ChaseKind = DoruJobChaseSession::Phase::Kind;

class DoruJobChase : public GagsOnModel
{
protected:
    ChaseKind kind() { return chase().phase().kind; }
    bool chaseRowMounted()
    {
        return model->desktopSubsystemParts().stage->overlayRoot->mountedSlots().contains(
            QStringLiteral("doruJobChase"));
    }
};

TEST_F(DoruJobChase, FacingRightItFleesLeftAheadOfAPursuerFromTheRightAndWalksBack)
{
    stage().setDesktopCompanionProgress(0.4);
    stage().setDesktopCompanionFacing(DesktopCompanionFacing::right);
    chase().begin(true);
    ASSERT_EQ(kind(), ChaseKind::scaring);
    EXPECT_TRUE(playedClip(QStringLiteral("doru_job_scare")));
    EXPECT_EQ(model->companionParts().companionScene->state().lastEmote, QStringLiteral("scared"));
    EXPECT_FALSE(chase().chasing()) << "no pursuer during the scare";

    ASSERT_TRUE(runUntil([&] { return chase().chasing(); }, 8));
    EXPECT_EQ(kind(), ChaseKind::fleeing);
    EXPECT_EQ(chase().chase()->entrySide, JobChaseGeometry::EntrySide::trailing);
    EXPECT_NEAR(chase().chase()->slideDuration, 5.61, 1e-6) << "0.55 of the floor with a speed-1 run";
    EXPECT_TRUE(chaseRowMounted()) << "the overlay's chase row shows the pursuer";
    EXPECT_TRUE(playedClip(QStringLiteral("doru_job_run")));

    ASSERT_TRUE(runUntil([&] { return kind() == ChaseKind::returning; }, 8));
    EXPECT_NEAR(progress(), -0.15, 1e-6);
    EXPECT_EQ(stage().desktopCompanionFacing(), DesktopCompanionFacing::right)
        << "it kept facing the pursuer";
    EXPECT_FALSE(chase().chasing());
    EXPECT_FALSE(chaseRowMounted());

    ASSERT_TRUE(runUntil([&] { return !chase().active(); }, 20));
    EXPECT_NEAR(progress(), DoruJobChaseSession::returnLeft, 1e-6);
    EXPECT_EQ(gagMessages(), (Messages{QStringLiteral("doru_job_chase_started:true"),
                                       QStringLiteral("doru_job_chase_completed:completed")}));
}

TEST_F(DoruJobChase, FacingLeftItFleesRightWhileThePursuerEntersFromTheLeft)
{
    stage().setDesktopCompanionProgress(0.4);
    stage().setDesktopCompanionFacing(DesktopCompanionFacing::left);
    chase().begin(false);
    ASSERT_TRUE(runUntil([&] { return chase().chasing(); }, 8));
    EXPECT_EQ(chase().chase()->entrySide, JobChaseGeometry::EntrySide::leading);
    ASSERT_TRUE(runUntil([&] { return kind() == ChaseKind::returning; }, 8));
    EXPECT_NEAR(progress(), 1.15, 1e-6);
    EXPECT_EQ(stage().desktopCompanionFacing(), DesktopCompanionFacing::left);
    ASSERT_TRUE(runUntil([&] { return !chase().active(); }, 20));
    EXPECT_NEAR(progress(), DoruJobChaseSession::returnRight, 1e-6);
}

TEST_F(DoruJobChase, ADragDuringTheFlightEndsItWhereTheFigureIs)
{
    stage().setDesktopCompanionProgress(0.4);
    stage().setDesktopCompanionFacing(DesktopCompanionFacing::right);
    chase().begin(true);
    ASSERT_TRUE(runUntil([&] { return chase().chasing(); }, 8));
    run(1.5);
    cancelAll();
    const double left = progress();
    EXPECT_FALSE(chase().active());
    EXPECT_FALSE(chase().chasing()) << "the pursuer goes at once";
    EXPECT_FALSE(chaseRowMounted());
    EXPECT_EQ(gagMessages().back(), QStringLiteral("doru_job_chase_completed:cancelled"));
    run(10);
    EXPECT_DOUBLE_EQ(progress(), left) << "the figure is not brought back";
    EXPECT_EQ(gagMessages().back(), QStringLiteral("doru_job_chase_completed:cancelled"));
}

TEST_F(DoruJobChase, SomethingElseTakingTheFigureDuringTheScareEndsTheRunAndFreesTheSession)
{
    stage().setDesktopCompanionProgress(0.4);
    chase().begin(true);
    ASSERT_EQ(kind(), ChaseKind::scaring);
    // Another motion claims the figure without cancelling the gag.
    stage().beginDesktopMotionSequence();
    ASSERT_TRUE(runUntil([&] { return !chase().active(); }, 8));
    EXPECT_FALSE(chase().chasing()) << "no pursuer was shown";
    EXPECT_DOUBLE_EQ(progress(), 0.4) << "the figure stays where it is";
    EXPECT_EQ(gagMessages(), (Messages{QStringLiteral("doru_job_chase_started:true"),
                                       QStringLiteral("doru_job_chase_skipped:interrupted")}));
    EXPECT_FALSE(model->desktopAutonomyParts().autonomy->gates().shouldSuspendDesktopAutonomy(false))
        << "roaming may resume";

    chase().begin(true);
    EXPECT_TRUE(chase().active()) << "a new chase starts";
    EXPECT_EQ(gagMessages().back(), QStringLiteral("doru_job_chase_started:true"));
}

TEST_F(DoruJobChase, APackWhosePictureIsMissingOrBrokenIsRefusedUntouched)
{
    const struct
    {
        const char* name;
        std::function<void(const QString&)> breakPicture;
        const char* reason;
    } rows[] = {
        {"no picture", [](const QString& path) { QFile::remove(path); }, "no_chase_image"},
        {"not a picture", [](const QString& path) { overwrite(path, "not a png at all"); },
         "chase_image_decode_failed"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        QTemporaryDir folder;
        const CompanionPack pack = selectDoruCopy(folder);
        row.breakPicture(pack.rootURL().toLocalFile() + QStringLiteral("/art/job_chase_form.png"));
        const std::uint64_t sequence = stage().desktopMotionSequenceID();
        chase().begin(true);
        EXPECT_FALSE(chase().active());
        EXPECT_EQ(stage().desktopMotionSequenceID(), sequence);
        EXPECT_EQ(gagMessages().back(),
                  QStringLiteral("doru_job_chase_skipped:") + QLatin1String(row.reason));
    }
}

} // namespace
} // namespace plumora::testing
