#include "PlumoraCompanionKit/Semantics/CompanionInspectorAnimationLabelFormatter.h"
#include "TestSupport/QtPrinters.h"

#include <gtest/gtest.h>

#include <optional>

namespace plumora::testing {
namespace {

struct LabelCase
{
    const char* why;
    const char* name;
    std::optional<const char*> packID;
    const char* label;
};

TEST(CompanionInspectorAnimationLabel, ReadsRawNamesAsWords)
{
    const LabelCase cases[] = {
        {"pack prefix, phase digit and loop suffix", "zuva_working_A_phase2_loopA", "zuva",
         "Working A Phase 2 Loop A"},
        {"every piece capitalised", "doge_popcorn_A_phase2_look_user", "doge", "Popcorn A Phase 2 Look User"},
        {"a bare loop is only capitalised", "zuva_reading_A_phase2_loop", "zuva", "Reading A Phase 2 Loop"},
        {"another pack's prefix stays", "doge_gives_paw_A", "zuva", "Doge Gives Paw A"},
        {"no pack ID", "doru_videogame_A_phase2_complete", std::nullopt, "Doru Videogame A Phase 2 Complete"},
        {"namespace folder dropped", "emotions/happy_loop", std::nullopt, "Happy Loop"},
        {"legacy folder dropped, hyphen spaced", "video/walk-cycle", std::nullopt, "Walk Cycle"},
        {"other folders stay", "custom/walk", std::nullopt, "Custom Walk"},
        {"namespaces are case-sensitive", "Emotions/happy", std::nullopt, "Emotions Happy"},
        {"ai and single letters", "x_ai_b", std::nullopt, "X AI B"},
        {"only the first character after phase", "phase10", std::nullopt, "Phase 1"},
        {"phase followed by a word", "phaseOut", std::nullopt, "Phase o"},
        {"phase alone", "phase", std::nullopt, "Phase"},
        {"loop followed by letters", "looping", std::nullopt, "Loop ING"},
        {"nothing but separators", "__/", std::nullopt, "__/"},
    };
    for (const LabelCase& row : cases) {
        const std::optional<QString> packID =
            row.packID ? std::optional<QString>(QString::fromUtf8(*row.packID)) : std::nullopt;
        EXPECT_EQ(CompanionInspectorAnimationLabelFormatter::displayLabel(QString::fromUtf8(row.name), packID)
                      .toStdString(),
                  row.label)
            << row.why;
    }
}

} // namespace
} // namespace plumora::testing
