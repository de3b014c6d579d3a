#include "PlumoraApp/AppModel/AppStateParts.h"
#include "PlumoraApp/Gags/DesktopGagPolicy.h"
#include "PlumoraApp/Gags/GagsFixture.h"
#include "PlumoraApp/Rendering/Sound/SpineEventAudioPlayer.h"

namespace plumora::testing {
namespace {

using Messages = std::vector<QString>;

TEST(DesktopGagPolicy, OnlyTheExactPackIdPerformsGags)
{
    EXPECT_EQ(DesktopGagPolicy::supportedPackIDs(), QSet<QString>{QStringLiteral("doru")});
    EXPECT_FALSE(DesktopGagPolicy::isSupported(nullptr));
}

class GagFrame;

// Every gag started through begin: one row per session, so a refusal is checked for all alike.
struct GagRow
{
    const char* name;
    std::function<void(GagFrame&)> begin;
    std::function<bool(GagFrame&)> active;
    const char* word;
};

class GagFrame : public GagsOnModel
{
protected:
    static std::vector<GagRow> rows()
    {
        return {{"call", [](GagFrame& t) { t.model->gagsParts().doruCall->begin(true); },
                 [](GagFrame& t) { return t.model->gagsParts().doruCall->calling(); }, "doru_call"},
                {"glitch", [](GagFrame& t) { t.model->gagsParts().doruGlitch->begin(true); },
                 [](GagFrame& t) { return t.model->gagsParts().doruGlitch->active(); }, "doru_glitch"},
                {"job chase", [](GagFrame& t) { t.model->gagsParts().doruJobChase->begin(true); },
                 [](GagFrame& t) { return t.model->gagsParts().doruJobChase->active(); }, "doru_job_chase"},
                {"giant peek", [](GagFrame& t) { t.model->gagsParts().doruPeek->begin(true); },
                 [](GagFrame& t) { return t.model->gagsParts().doruPeek->active(); }, "doru_peek"}};
    }
};

TEST_F(GagFrame, ASkipChangesNothingInEverySession)
{
    for (const GagRow& row : rows()) {
        SCOPED_TRACE(row.name);
        // A figure being dragged: refused with "interacting", no claim, no motion.
        stage().setDesktopIsDragging(true);
        const std::uint64_t sequence = stage().desktopMotionSequenceID();
        const std::size_t clips = played.size();
        row.begin(*this);
        EXPECT_FALSE(row.active(*this));
        EXPECT_EQ(stage().desktopMotionSequenceID(), sequence);
        EXPECT_EQ(played.size(), clips);
        EXPECT_EQ(gagMessages().back(),
                  QString::fromLatin1(row.word) + QStringLiteral("_skipped:interacting"));
        stage().setDesktopIsDragging(false);
    }
}

TEST_F(GagFrame, ASecondBeginWhileRunningIsAlreadyActive)
{
    for (const GagRow& row : rows()) {
        SCOPED_TRACE(row.name);
        row.begin(*this);
        ASSERT_TRUE(row.active(*this));
        EXPECT_TRUE(model->desktopAutonomyParts().autonomy->gates().shouldSuspendDesktopAutonomy(false))
            << "roaming waits while a gag runs";
        const std::uint64_t sequence = stage().desktopMotionSequenceID();
        row.begin(*this);
        EXPECT_TRUE(row.active(*this));
        EXPECT_EQ(stage().desktopMotionSequenceID(), sequence);
        EXPECT_EQ(gagMessages().back(),
                  QString::fromLatin1(row.word) + QStringLiteral("_skipped:already_active"));
        cancelAll();
        EXPECT_EQ(gagMessages().back(),
                  QString::fromLatin1(row.word) + QStringLiteral("_completed:cancelled"));
    }
}

TEST_F(GagFrame, InTheNotchEveryGagIsRefused)
{
    CompanionRuntimeState state = model->companionParts().companionScene->state();
    state.activePlacement = CompanionPlacement::notch;
    model->companionParts().companionScene->setState(state);
    for (const GagRow& row : rows()) {
        row.begin(*this);
        EXPECT_FALSE(row.active(*this));
        EXPECT_EQ(gagMessages().back(),
                  QString::fromLatin1(row.word) + QStringLiteral("_skipped:not_desktop"));
    }
}

TEST_F(GagFrame, AnotherCompanionPerformsNoGags)
{
    selectAndLoad(pebblePack());
    for (const GagRow& row : rows()) {
        row.begin(*this);
        EXPECT_FALSE(row.active(*this));
        EXPECT_EQ(gagMessages().back(),
                  QString::fromLatin1(row.word) + QStringLiteral("_skipped:pack_not_supported"));
    }
}

TEST_F(GagFrame, CancelAllWhileIdleRecordsNothing)
{
    cancelAll();
    EXPECT_EQ(model->stateParts().spineEventAudio->heldSoundCount(), 0);
    EXPECT_TRUE(gagEvents().empty());
    EXPECT_FALSE(call().calling());
    EXPECT_FALSE(glitch().active());
    EXPECT_FALSE(chase().active());
    EXPECT_FALSE(peek().active());
}

} // namespace
} // namespace plumora::testing
