#include "PlumoraCompanionKit/Semantics/ReviewedDesktopActivityTableSpec.h"

namespace plumora::ReviewedDesktopActivityTables {

// The PebblePals family: every clip name is the pack id followed by the text given here.
const ReviewedActivityTableSpec& pebblePalsTable()
{
    static const ReviewedActivityTableSpec table{
        {{u"reading", u"focused", u" settled in with a book", u"_reading_A_phase1",
             {{u"_reading_A_phase2_loop", 1.0}},
             {{u"_reading_A_phase2_flip", 0.32}, {u"_reading_A_phase2_look_up", 0.22}, {u"_reading_A_phase2_look_user", 0.22}, {u"_reading_A_phase2_scratch", 0.18}},
             u"_reading_A_phase3", nullptr, {22.0, 38.0}, {5.8, 8.5}, 0.48, false},
            {u"writing", u"focused", u" started writing something down", u"_writing_A_phase1",
             {{u"_writing_A_phase2_loop", 1.0}},
             {{u"_writing_A_phase2_flip", 0.3}, {u"_writing_A_phase2_look_user", 0.22}, {u"_writing_A_phase2_thinking", 0.26}},
             u"_writing_A_phase3", nullptr, {24.0, 40.0}, {5.4, 7.8}, 0.5, false},
            {u"napping", u"tired", u" curled up for a nap", u"_napping_A_phase1",
             {{u"_napping_A_phase2_loop", 1.0}},
             {},
             u"_napping_A_phase3", nullptr, {26.0, 42.0}, {7.5, 10.5}, 0.0, false},
            {u"sleeping", u"tired", u" drifted off to sleep", u"_sleeping_A_phase1",
             {{u"_sleeping_A_phase2_loop", 1.0}},
             {},
             u"_sleeping_A_phase3", nullptr, {26.0, 44.0}, {6.0, 9.0}, 0.0, false},
            {u"popcorn", u"cozy", u" got some popcorn going", u"_popcorn_A_phase1",
             {{u"_popcorn_A_phase2_loopA", 1.0}, {u"_popcorn_A_phase2_loopB", 1.0}},
             {{u"_popcorn_A_phase2_look_up", 0.24}, {u"_popcorn_A_phase2_look_user", 0.24}, {u"_popcorn_A_phase2_scratch", 0.12}},
             u"_popcorn_A_phase3", nullptr, {20.0, 34.0}, {5.2, 7.8}, 0.45, false},
            {u"snacking", u"cozy", u" grabbed a snack and something to sip", u"_snacking_A_phase1",
             {{u"_snacking_A_phase2_loop", 1.0}},
             {{u"_snacking_A_phase2_long_food", 0.28}, {u"_snacking_A_phase2_long_sip", 0.24}, {u"_snacking_A_phase2_look_around", 0.26}},
             u"_snacking_A_phase3", nullptr, {18.0, 30.0}, {5.4, 7.8}, 0.42, false},
            {u"scrolling", u"playful", u" started scrolling", u"_scrolling_A_phase1",
             {{u"_scrolling_A_phase2_loop", 1.0}},
             {{u"_scrolling_A_phase2_like", 0.24}, {u"_scrolling_A_phase2_look_user", 0.26}, {u"_scrolling_A_phase2_stare", 0.2}, {u"_scrolling_A_phase2_thinking", 0.2}},
             u"_scrolling_A_phase3", nullptr, {18.0, 28.0}, {5.0, 7.4}, 0.5, false},
            {u"fishing", u"playful", u" cast a line and settled in", u"_fishing_A_phase1",
             {{u"_fishing_A_phase2_loop", 1.0}},
             {},
             u"_fishing_A_phase3", nullptr, {20.0, 34.0}, {6.5, 9.0}, 0.0, false},
            {u"music", u"playful", u" grooved along to the music", u"_music_A_phase1",
             {{u"_music_A_phase2_loopA", 1.0}, {u"_music_A_phase2_loopB", 1.0}},
             {},
             u"_music_A_phase3", nullptr, {26.0, 46.0}, {6.0, 9.0}, 0.0, false}},
        {{{CompanionContextCategory::music},
             {{u"music", 1.0}, {u"scrolling", 0.3}}},
            {{CompanionContextCategory::video},
             {{u"popcorn", 1.0}, {u"snacking", 0.7}, {u"napping", 0.5}, {u"sleeping", 0.35}}},
            {{CompanionContextCategory::interactive},
             {{u"scrolling", 0.85}, {u"fishing", 0.6}, {u"popcorn", 0.6}}},
            {{CompanionContextCategory::document, CompanionContextCategory::coding, CompanionContextCategory::focus, CompanionContextCategory::meeting},
             {{u"reading", 1.0}, {u"writing", 0.9}, {u"napping", 0.55}, {u"popcorn", 0.45}, {u"snacking", 0.45}}},
            {{CompanionContextCategory::messaging, CompanionContextCategory::browser, CompanionContextCategory::unknown},
             {{u"scrolling", 0.9}, {u"reading", 0.7}, {u"snacking", 0.6}, {u"fishing", 0.4}}}}};
    return table;
}

const ReviewedActivityTableSpec& dogeTable()
{
    static const ReviewedActivityTableSpec table{
        {{u"digging", u"playful", u" found a spot to dig", u"doge_digging_A_phase1",
             {{u"doge_digging_A_phase2_loop", 1.0}},
             {{u"doge_digging_A_phase2_look_user", 0.35}},
             u"doge_digging_A_phase3", nullptr, {7.0, 12.0}, {5.0, 7.4}, 0.45, false},
            {u"working", u"focused", u" got busy beside you", u"doge_working_A_phase1",
             {{u"doge_working_A_phase2_loop", 1.0}},
             {{u"doge_working_A_phase2_look_user", 0.24}, {u"doge_working_A_phase2_stare", 0.24}},
             u"doge_working_A_phase3", nullptr, {24.0, 40.0}, {6.0, 9.0}, 0.42, false},
            {u"bed", u"cozy", u" curled up in bed", u"doge_bed_A_phase1",
             {{u"doge_bed_A_phase2_loop", 1.0}},
             {{u"doge_bed_A_phase2_look_user", 0.22}, {u"doge_bed_A_phase2_sniff", 0.28}},
             u"doge_bed_A_phase3", nullptr, {24.0, 40.0}, {6.0, 9.0}, 0.42, false},
            {u"playing", u"playful", u" found a toy", u"doge_playing_A_phase1",
             {{u"doge_playing_A_phase2_loop", 1.0}},
             {},
             u"doge_playing_A_phase3", nullptr, {15.0, 26.0}, {5.0, 7.4}, 0.0, true},
            {u"napping", u"cozy", u" drifted into a nap", u"doge_napping_A_phase1",
             {{u"doge_napping_A_phase2_loop", 1.0}},
             {},
             u"doge_napping_A_phase3", nullptr, {22.0, 38.0}, {6.0, 8.5}, 0.0, false},
            {u"relaxing", u"cozy", u" flopped down to relax", u"doge_relaxing_A_phase1",
             {{u"doge_relaxing_A_phase2_loop", 1.0}},
             {},
             u"doge_relaxing_A_phase3", nullptr, {20.0, 34.0}, {6.5, 9.0}, 0.0, false},
            {u"popcorn", u"cozy", u" settled in with popcorn", u"doge_popcorn_A_phase1",
             {{u"doge_popcorn_A_phase2_loopA", 1.0}, {u"doge_popcorn_A_phase2_loopB", 1.0}},
             {{u"doge_popcorn_A_phase2_look_user", 0.24}, {u"doge_popcorn_A_phase2_look_up", 0.24}, {u"doge_popcorn_A_phase2_scratch", 0.12}},
             u"doge_popcorn_A_phase3", nullptr, {20.0, 34.0}, {5.2, 7.8}, 0.45, false},
            {u"chef", u"playful", u" had a tiny chef moment", nullptr,
             {},
             {},
             nullptr, u"doge_chef_A", {0.0, 0.0}, {0.0, 0.0}, 0.0, false},
            {u"gives_paw", u"playful", u" offered a paw", nullptr,
             {},
             {},
             nullptr, u"doge_gives_paw_A", {0.0, 0.0}, {0.0, 0.0}, 0.0, false},
            {u"happy_jump", u"playful", u" got a happy burst", nullptr,
             {},
             {},
             nullptr, u"doge_happy_jump_A", {0.0, 0.0}, {0.0, 0.0}, 0.0, false}},
        {{{CompanionContextCategory::music},
             {{u"playing", 0.55}, {u"relaxing", 0.5}, {u"digging", 0.28}, {u"napping", 0.22}, {u"happy_jump", 0.08}, {u"gives_paw", 0.1}}},
            {{CompanionContextCategory::video},
             {{u"popcorn", 1.0}, {u"relaxing", 0.6}, {u"bed", 0.45}, {u"napping", 0.35}, {u"chef", 0.08}}},
            {{CompanionContextCategory::interactive},
             {{u"playing", 1.0}, {u"digging", 0.85}, {u"relaxing", 0.3}, {u"happy_jump", 0.08}, {u"gives_paw", 0.1}}},
            {{CompanionContextCategory::document, CompanionContextCategory::coding, CompanionContextCategory::focus, CompanionContextCategory::meeting},
             {{u"working", 1.0}, {u"bed", 0.34}, {u"napping", 0.3}, {u"relaxing", 0.25}, {u"gives_paw", 0.1}}},
            {{CompanionContextCategory::messaging, CompanionContextCategory::browser, CompanionContextCategory::unknown},
             {{u"digging", 1.0}, {u"playing", 0.8}, {u"popcorn", 0.45}, {u"relaxing", 0.45}, {u"bed", 0.26}, {u"napping", 0.2}, {u"chef", 0.08}, {u"gives_paw", 0.1}, {u"happy_jump", 0.08}}}}};
    return table;
}

const ReviewedActivityTableSpec& mopwellTable()
{
    static const ReviewedActivityTableSpec table{
        {{u"playing", u"playful", u" started playing around", u"mopwell_playing_A_phase1",
             {{u"mopwell_playing_A_phase2_loop", 1.0}},
             {{u"mopwell_playing_A_phase2_look_around", 0.3}, {u"mopwell_playing_A_phase2_look_user", 0.26}},
             u"mopwell_playing_A_phase3", nullptr, {18.0, 30.0}, {5.0, 7.5}, 0.5, false},
            {u"reading", u"cozy", u" settled in to read", u"mopwell_reading_A_phase1",
             {{u"mopwell_reading_A_phase2_loop", 1.0}},
             {{u"mopwell_reading_A_phase2_flip", 0.3}, {u"mopwell_reading_A_phase2_look_user", 0.22}, {u"mopwell_reading_A_phase2_thinking", 0.26}, {u"mopwell_reading_A_phase2_fall_asleep", 0.12}},
             u"mopwell_reading_A_phase3", nullptr, {22.0, 38.0}, {5.8, 8.5}, 0.48, false},
            {u"cleaning", u"curious", u" tidied up the place", u"mopwell_cleaning_A_phase1",
             {{u"mopwell_cleaning_A_phase2_loop", 1.0}, {u"mopwell_cleaning_A_phase2_wall_loop", 1.0}},
             {{u"mopwell_cleaning_A_phase2_look_around", 0.28}, {u"mopwell_cleaning_A_phase2_wall_look_user", 0.18}},
             u"mopwell_cleaning_A_phase3", nullptr, {24.0, 40.0}, {5.4, 8.0}, 0.42, false},
            {u"music", u"groovy", u" grooved along to the music", nullptr,
             {{u"mopwell_music_A_loop", 1.0}, {u"mopwell_music_B_loop", 1.0}},
             {},
             nullptr, nullptr, {26.0, 46.0}, {6.0, 9.0}, 0.0, false}},
        {{{CompanionContextCategory::music},
             {{u"music", 1.0}, {u"playing", 0.2}}},
            {{CompanionContextCategory::video},
             {{u"cleaning", 0.8}, {u"playing", 0.7}, {u"reading", 0.45}}},
            {{CompanionContextCategory::interactive},
             {{u"playing", 1.0}, {u"cleaning", 0.55}, {u"reading", 0.5}}},
            {{CompanionContextCategory::document, CompanionContextCategory::coding, CompanionContextCategory::focus, CompanionContextCategory::meeting},
             {{u"reading", 1.0}, {u"cleaning", 0.6}, {u"playing", 0.3}}},
            {{CompanionContextCategory::messaging, CompanionContextCategory::browser, CompanionContextCategory::unknown},
             {{u"cleaning", 1.0}, {u"reading", 0.6}, {u"playing", 0.55}}}}};
    return table;
}

const ReviewedActivityTableSpec& doruTable()
{
    static const ReviewedActivityTableSpec table{
        {{u"reading", u"focused", u" settled in to read", u"doru_reading_A_phase1",
             {{u"doru_reading_A_phase2_loop", 1.0}},
             {{u"doru_reading_A_phase2_flip", 0.3}, {u"doru_reading_A_phase2_look_around", 0.24}, {u"doru_reading_A_phase2_look_user", 0.22}},
             u"doru_reading_A_phase3", nullptr, {22.0, 38.0}, {5.8, 8.5}, 0.48, false},
            {u"videogame", u"playful", u" booted up a game", u"doru_videogame_A_phase1",
             {{u"doru_videogame_A_phase2_loopA", 1.0}, {u"doru_videogame_A_phase2_loopB", 1.0}},
             {{u"doru_videogame_A_phase2_complete", 0.26}, {u"doru_videogame_A_phase2_fail", 0.26}},
             u"doru_videogame_A_phase3", nullptr, {20.0, 34.0}, {5.2, 7.8}, 0.5, false},
            {u"napping", u"cozy", u" drifted into a nap", u"doru_napping_A_phase1",
             {{u"doru_napping_A_phase2_loop", 1.0}},
             {},
             u"doru_napping_A_phase3", nullptr, {22.0, 38.0}, {6.0, 8.5}, 0.0, false},
            {u"sleeping", u"cozy", u" konked out for a bit", u"doru_sleeping_A_phase1",
             {{u"doru_sleeping_A_phase2_loop", 1.0}},
             {},
             u"doru_sleeping_A_phase3", nullptr, {26.0, 44.0}, {6.0, 9.0}, 0.0, false},
            {u"popcorn", u"cozy", u" settled in with popcorn", u"doru_popcorn_A_phase1",
             {{u"doru_popcorn_A_phase2_loopA", 1.0}, {u"doru_popcorn_A_phase2_loopB", 1.0}},
             {{u"doru_popcorn_A_phase2_look_user", 0.24}, {u"doru_popcorn_A_phase2_look_up", 0.24}, {u"doru_popcorn_A_phase2_scratch", 0.12}},
             u"doru_popcorn_A_phase3", nullptr, {20.0, 34.0}, {5.2, 7.8}, 0.45, false}},
        {{{CompanionContextCategory::music},
             {{u"videogame", 0.7}, {u"reading", 0.4}}},
            {{CompanionContextCategory::video},
             {{u"popcorn", 1.0}, {u"napping", 0.6}, {u"sleeping", 0.4}, {u"reading", 0.35}}},
            {{CompanionContextCategory::interactive},
             {{u"videogame", 1.0}, {u"reading", 0.4}, {u"napping", 0.2}}},
            {{CompanionContextCategory::document, CompanionContextCategory::coding, CompanionContextCategory::focus, CompanionContextCategory::meeting},
             {{u"reading", 1.0}, {u"sleeping", 0.34}, {u"napping", 0.3}}},
            {{CompanionContextCategory::messaging, CompanionContextCategory::browser, CompanionContextCategory::unknown},
             {{u"reading", 0.9}, {u"videogame", 0.7}, {u"popcorn", 0.45}, {u"napping", 0.35}, {u"sleeping", 0.28}}}}};
    return table;
}

// One table for all four snugglets packs, which share the "snugglets_" clips.
const ReviewedActivityTableSpec& snuggletsTable()
{
    static const ReviewedActivityTableSpec table{
        {{u"drawing", u"focused", u" settled in to draw", u"snugglets_drawing_A_phase1",
             {{u"snugglets_drawing_A_phase2_loop", 1.0}},
             {{u"snugglets_drawing_A_phase2_showing", 0.3}, {u"snugglets_drawing_A_phase2_laughing", 0.26}, {u"snugglets_drawing_A_phase2_look_user", 0.22}},
             u"snugglets_drawing_A_phase3", nullptr, {22.0, 38.0}, {5.8, 8.5}, 0.48, false},
            {u"playing", u"playful", u" started playing around", u"snugglets_playing_A_phase1",
             {{u"snugglets_playing_A_phase2_loop", 1.0}},
             {{u"snugglets_playing_A_phase2_dropping", 0.3}, {u"snugglets_playing_A_phase2_laughing", 0.26}, {u"snugglets_playing_A_phase2_look_user", 0.26}},
             u"snugglets_playing_A_phase3", nullptr, {18.0, 30.0}, {5.0, 7.5}, 0.5, false},
            {u"music", u"groovy", u" danced along to the music", nullptr,
             {{u"snugglets_music_A_phase2_loopA", 1.0}, {u"snugglets_music_A_phase2_loopB", 1.0}},
             {},
             nullptr, nullptr, {26.0, 46.0}, {6.0, 9.0}, 0.0, false}},
        {{{CompanionContextCategory::music},
             {{u"music", 1.0}, {u"playing", 0.2}}},
            {{CompanionContextCategory::video},
             {{u"playing", 0.9}, {u"drawing", 0.5}}},
            {{CompanionContextCategory::interactive},
             {{u"playing", 1.0}, {u"drawing", 0.6}}},
            {{CompanionContextCategory::document, CompanionContextCategory::coding, CompanionContextCategory::focus, CompanionContextCategory::meeting},
             {{u"drawing", 1.0}, {u"playing", 0.5}}},
            {{CompanionContextCategory::messaging, CompanionContextCategory::browser, CompanionContextCategory::unknown},
             {{u"drawing", 0.8}, {u"playing", 0.7}}}}};
    return table;
}

} // namespace plumora::ReviewedDesktopActivityTables
