#include "PlumoraCompanionKit/Semantics/ReviewedDesktopActivityTableSpec.h"

namespace plumora::ReviewedDesktopActivityTables {

// The waddlo family (packs "waddlo_penguin" and "waddlo_zubbo").
const ReviewedActivityTableSpec& waddloTable()
{
    static const ReviewedActivityTableSpec table{
        {{u"couch_sitting", u"cozy", u" settled onto the couch", u"waddlo_couch_sitting_A_phase1",
             {{u"waddlo_couch_sitting_A_phase2_loop", 1.0}},
             {{u"waddlo_couch_sitting_A_phase2_look_up", 0.28}, {u"waddlo_couch_sitting_A_phase2_look_user", 0.28}},
             u"waddlo_couch_sitting_A_phase3", nullptr, {20.0, 36.0}, {5.8, 8.4}, 0.42, false},
            {u"popcorn", u"cozy", u" settled in with popcorn", u"waddlo_popcorn_A_phase1",
             {{u"waddlo_popcorn_A_phase2_loopA", 1.0}, {u"waddlo_popcorn_A_phase2_loopB", 1.0}},
             {{u"waddlo_popcorn_A_phase2_look_user", 0.28}},
             u"waddlo_popcorn_A_phase3", nullptr, {18.0, 30.0}, {5.4, 7.8}, 0.4, false},
            {u"scrolling", u"curious", u" started scrolling", u"waddlo_scrolling_A_phase1",
             {{u"waddlo_scrolling_A_phase2_loop", 1.0}},
             {{u"waddlo_scrolling_A_phase2_like", 0.24}, {u"waddlo_scrolling_A_phase2_look_user", 0.26}, {u"waddlo_scrolling_A_phase2_stare", 0.2}, {u"waddlo_scrolling_A_phase2_thinking", 0.2}},
             u"waddlo_scrolling_A_phase3", nullptr, {18.0, 28.0}, {5.0, 7.4}, 0.5, false},
            {u"fishing", u"cozy", u" got very focused on fishing", u"waddlo_fishing_A_phase1",
             {{u"waddlo_fishing_A_phase2_loop", 1.0}},
             {},
             u"waddlo_fishing_A_phase3", nullptr, {20.0, 34.0}, {6.5, 9.0}, 0.0, false},
            {u"reading", u"cozy", u" settled into a good read", u"waddlo_reading_A_phase1",
             {{u"waddlo_reading_A_phase2_loop", 1.0}},
             {{u"waddlo_reading_A_phase2_flip", 0.32}, {u"waddlo_reading_A_phase2_look_up", 0.22}, {u"waddlo_reading_A_phase2_look_user", 0.22}, {u"waddlo_reading_A_phase2_scratch", 0.18}},
             u"waddlo_reading_A_phase3", nullptr, {22.0, 38.0}, {5.8, 8.5}, 0.48, false},
            {u"dancing_A", u"playful", u" did a happy little dance", nullptr,
             {},
             {},
             nullptr, u"waddlo_dancing_A", {0.0, 0.0}, {0.0, 0.0}, 0.0, false},
            {u"dancing_B", u"playful", u" found a little groove", nullptr,
             {},
             {},
             nullptr, u"waddlo_dancing_B", {0.0, 0.0}, {0.0, 0.0}, 0.0, false},
            {u"spin", u"playful", u" spun around with flair", nullptr,
             {},
             {},
             nullptr, u"waddlo_spin_A", {0.0, 0.0}, {0.0, 0.0}, 0.0, false},
            {u"backflip", u"playful", u" did a tiny backflip", nullptr,
             {},
             {},
             nullptr, u"waddlo_backflip_A", {0.0, 0.0}, {0.0, 0.0}, 0.0, false}},
        {{{CompanionContextCategory::music},
             {{u"couch_sitting", 0.35}, {u"popcorn", 0.25}, {u"scrolling", 0.25}, {u"fishing", 0.2}, {u"reading", 0.15}, {u"dancing_A", 0.16}, {u"dancing_B", 0.14}, {u"spin", 0.1}, {u"backflip", 0.12}}},
            {{CompanionContextCategory::video},
             {{u"popcorn", 1.0}, {u"scrolling", 0.55}, {u"couch_sitting", 0.4}, {u"fishing", 0.25}, {u"reading", 0.25}, {u"dancing_A", 0.12}, {u"dancing_B", 0.1}, {u"spin", 0.1}, {u"backflip", 0.12}}},
            {{CompanionContextCategory::interactive},
             {{u"scrolling", 0.8}, {u"popcorn", 0.4}, {u"couch_sitting", 0.25}, {u"fishing", 0.2}, {u"reading", 0.2}, {u"dancing_A", 0.16}, {u"dancing_B", 0.14}, {u"spin", 0.14}, {u"backflip", 0.14}}},
            {{CompanionContextCategory::document, CompanionContextCategory::coding, CompanionContextCategory::focus, CompanionContextCategory::meeting},
             {{u"reading", 1.0}, {u"couch_sitting", 0.5}, {u"scrolling", 0.25}, {u"popcorn", 0.2}, {u"fishing", 0.2}, {u"dancing_A", 0.12}, {u"dancing_B", 0.1}, {u"spin", 0.1}, {u"backflip", 0.12}}},
            {{CompanionContextCategory::messaging, CompanionContextCategory::browser, CompanionContextCategory::unknown},
             {{u"scrolling", 0.8}, {u"popcorn", 0.6}, {u"reading", 0.45}, {u"couch_sitting", 0.45}, {u"fishing", 0.3}, {u"dancing_A", 0.12}, {u"dancing_B", 0.1}, {u"spin", 0.1}, {u"backflip", 0.12}}}}};
    return table;
}

// The zuva family (packs "zuva" and "dizo", both playing the "zuva_" clips).
const ReviewedActivityTableSpec& zuvaTable()
{
    static const ReviewedActivityTableSpec table{
        {{u"relaxing", u"cozy", u" kicked back to relax", u"zuva_relaxing_A_phase1",
             {{u"zuva_relaxing_A_phase2_loop", 1.0}},
             {},
             u"zuva_relaxing_A_phase3", nullptr, {20.0, 34.0}, {6.5, 9.0}, 0.0, false},
            {u"reading", u"cozy", u" settled into a good read", u"zuva_reading_A_phase1",
             {{u"zuva_reading_A_phase2_loop", 1.0}},
             {{u"zuva_reading_A_phase2_flip", 0.32}, {u"zuva_reading_A_phase2_look_up", 0.22}, {u"zuva_reading_A_phase2_look_user", 0.22}},
             u"zuva_reading_A_phase3", nullptr, {22.0, 38.0}, {5.8, 8.5}, 0.48, false},
            {u"popcorn", u"cozy", u" settled in with popcorn", u"zuva_popcorn_A_phase1",
             {{u"zuva_popcorn_A_phase2_loopA", 1.0}, {u"zuva_popcorn_A_phase2_loopB", 1.0}},
             {{u"zuva_popcorn_A_phase2_look_user", 0.28}, {u"zuva_popcorn_A_phase2_scratch", 0.2}},
             u"zuva_popcorn_A_phase3", nullptr, {18.0, 30.0}, {5.4, 7.8}, 0.4, false},
            {u"napping", u"tired", u" curled up for a nap", u"zuva_napping_A_phase1",
             {{u"zuva_napping_A_phase2_loop", 1.0}},
             {},
             u"zuva_napping_A_phase3", nullptr, {26.0, 42.0}, {7.5, 10.5}, 0.0, false},
            {u"working", u"curious", u" got to work", u"zuva_working_A_phase1",
             {{u"zuva_working_A_phase2_loopA", 1.0}, {u"zuva_working_A_phase2_loopB", 1.0}},
             {{u"zuva_working_A_phase2_thinking", 0.26}, {u"zuva_working_A_phase2_scratch", 0.22}},
             u"zuva_working_A_phase3", nullptr, {24.0, 40.0}, {5.4, 7.8}, 0.5, false}},
        {{{CompanionContextCategory::music},
             {{u"relaxing", 1.0}, {u"reading", 0.35}, {u"popcorn", 0.3}, {u"napping", 0.3}, {u"working", 0.15}}},
            {{CompanionContextCategory::video},
             {{u"popcorn", 1.0}, {u"relaxing", 0.7}, {u"reading", 0.35}, {u"napping", 0.3}, {u"working", 0.2}}},
            {{CompanionContextCategory::interactive},
             {{u"relaxing", 0.7}, {u"popcorn", 0.55}, {u"reading", 0.5}, {u"working", 0.3}, {u"napping", 0.2}}},
            {{CompanionContextCategory::document, CompanionContextCategory::coding, CompanionContextCategory::focus, CompanionContextCategory::meeting},
             {{u"working", 1.0}, {u"reading", 0.85}, {u"relaxing", 0.3}, {u"napping", 0.25}, {u"popcorn", 0.2}}},
            {{CompanionContextCategory::messaging, CompanionContextCategory::browser, CompanionContextCategory::unknown},
             {{u"reading", 0.7}, {u"relaxing", 0.6}, {u"popcorn", 0.5}, {u"working", 0.45}, {u"napping", 0.3}}}}};
    return table;
}

} // namespace plumora::ReviewedDesktopActivityTables
