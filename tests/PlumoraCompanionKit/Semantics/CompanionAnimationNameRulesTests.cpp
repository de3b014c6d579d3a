// The name-token rules on the sample names pack authors use, quirks of prefix matching included.

#include "PlumoraCompanionKit/Semantics/CompanionAnimationSemanticAnalyzer.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

using namespace plumora;

struct NameRuleCase
{
    const char* name;
    const char* animationName;
    const char* roles; // role names joined by blanks, in the order the classifier returns them
};

std::string classifiedRoleNames(const char* animationName)
{
    QStringList names;
    for (auto role :
         CompanionAnimationSemanticAnalyzer::classifyRuntimeAnimation(QString::fromUtf8(animationName)))
        names << rawValue(role);
    return names.join(u' ').toStdString();
}

class AnimationNameRules : public ::testing::TestWithParam<NameRuleCase>
{
};

TEST_P(AnimationNameRules, GiveTheRolesInNameOrder)
{
    EXPECT_EQ(classifiedRoleNames(GetParam().animationName), GetParam().roles) << GetParam().animationName;
}

INSTANTIATE_TEST_SUITE_P(
    SampleNames, AnimationNameRules,
    ::testing::Values(
        NameRuleCase{"bareSitIsNoGerund", "SIT-Phase1", ""},
        NameRuleCase{"relaxLoop", "zuva_relaxing_A_phase2_loop", "comfortable relaxLoop sit"},
        NameRuleCase{"relaxExit", "zuva_relaxing_A_phase3", "comfortable relaxExit sit"},
        NameRuleCase{"relaxWithoutPhaseLoops", "zuva_relaxing_A", "comfortable relaxLoop sit"},
        NameRuleCase{"loopATokenCountsAsLoop", "doge_popcorn_A_phase2_loopA", "curious play watchLoop"},
        NameRuleCase{"sleepingLoop", "doru_sleeping_A_phase2_loop", "sleep"},
        NameRuleCase{"nappingLoop", "doge_napping_A_phase2_loop", "comfortable sleep"},
        NameRuleCase{"sleepingExitIsRelaxExit", "sleeping_A_phase3", "relaxExit"},
        NameRuleCase{"nappingExitWakes", "napping_A_phase3", "attentionUser comfortable wake"},
        NameRuleCase{"startSatisfiesStar", "sleeping_A_start", "drowsy effect star tired"},
        NameRuleCase{"sleepAStartAlsoSleeps", "sleep_A_start", "drowsy effect sleep star tired"},
        NameRuleCase{"backupFolderIsLegacy", "Backup/idle_B", "idle legacy"},
        NameRuleCase{"videoFolderPrefixIsLegacy", "0.video_old/walking", "legacy walk"},
        NameRuleCase{"legacyPackIdSegment", "waddlo_2_extra/idle", "idle legacy"},
        NameRuleCase{"responseWithHappyIsNotNeutral", "response_happy_loop", "aiTexting attentionUser happy"},
        NameRuleCase{"responseWithJoyfulIsNeutral", "response_joyful",
                     "aiTexting attentionUser happy neutral smile"},
        NameRuleCase{"highDropImpact", "picking_up_A_fall_down_high",
                     "pickupImpact pickupImpactHigh pickupLift"},
        NameRuleCase{"fallPhase", "picking_up_A_fall_phase1", "pickupFall pickupLift"},
        NameRuleCase{"heldLoop", "picking_up_A_idle_loop", "idle pickupHold pickupLift"},
        NameRuleCase{"jumpWithoutPhaseIsAirborne", "zuva_notch_jumping_couch_sitting", "jumpAirborne sit"},
        NameRuleCase{"jumpLanding", "jumping_landing", "jumpLanding"},
        NameRuleCase{"jumpPhaseTwoAndLanding", "jumping_phase2_landing", "jumpAirborne jumpLanding"},
        NameRuleCase{"musicDances", "mopwell_music_A_loop", "dance happy play"},
        NameRuleCase{"loudMusicStartles", "music_loud", "frightened startled"},
        NameRuleCase{"armsPrefixIsPose", "arms_crossed", "armsCrossed pose"},
        NameRuleCase{"stareSatisfiesStar", "stare_down", "effect lookDown star"},
        NameRuleCase{"emptyName", "", ""},
        NameRuleCase{"hyphensAreUnderscores", "Look-User", "attentionUser"},
        NameRuleCase{"dotIsNoSeparator", "0.video", "legacy"},
        NameRuleCase{"folderSetMarksAccessory", "hats/set_red", "accessory"},
        NameRuleCase{"aiFolderIsPose", "ai/wave", "pose wave"},
        NameRuleCase{"notchPeekLooksDown", "notch_peeking_A_phase2_loop", "attentionUser curious lookDown"},
        NameRuleCase{"blinkTrack", "mochi_3_blink", "blink"},
        NameRuleCase{"nodNo", "mochi_3_nod_no", "attentionUser disagree"},
        NameRuleCase{"snuggleIsPetting", "mochi_snuggle_A", "comfortable pet smile"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LegacyNamespaceSegment, RecognisesBackupAndVideoFolders)
{
    using CompanionAnimationSemanticAnalyzer::isLegacyNamespaceSegment;
    EXPECT_TRUE(isLegacyNamespaceSegment(u"BACKUP"));
    EXPECT_TRUE(isLegacyNamespaceSegment(u"video"));
    EXPECT_TRUE(isLegacyNamespaceSegment(u"0_Video_2023"));
    EXPECT_TRUE(isLegacyNamespaceSegment(u"0.backup"));
    EXPECT_FALSE(isLegacyNamespaceSegment(u"videos"));
    EXPECT_FALSE(isLegacyNamespaceSegment(u"old_backup"));
}

} // namespace
