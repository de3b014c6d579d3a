#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace plumora {

// One position of the tokenizer's output: a viseme of the rule table's vocabulary ("aa", "E",
// "PP", ...) or empty, and whether it is a filler that keeps the mouth of the slot before it.
struct CompanionTextVisemeSlot
{
    QString viseme;
    bool reusesPreviousShape = false;

    friend bool operator==(const CompanionTextVisemeSlot&, const CompanionTextVisemeSlot&) = default;
};

// English text to mouth positions, letter by letter, through an ordered table of context rules
// per letter (the first rule whose context fits wins). The rules compile once per process, on
// first use, and are shared read-only by every thread.
namespace CompanionTextVisemeTokenizer {

// Usually one slot per user-perceived character of the upper-cased text; a rule that emits more
// visemes than it consumes makes the list longer.
std::vector<CompanionTextVisemeSlot> visemeSlots(const QString& text);
// The visemes of visemeSlots(text), empty ones included.
QStringList visemes(const QString& text);

} // namespace CompanionTextVisemeTokenizer

// The rule table: for each letter A to Z its rules in matching order, each written as
// "prefix[TARGET]suffix=visemes".
struct CompanionVisemeLetterRules
{
    char16_t letter;
    std::vector<const char16_t*> rules;
};
const std::vector<CompanionVisemeLetterRules>& companionVisemeRuleTable();

} // namespace plumora
