#pragma once

#include <QString>
#include <QStringView>

#include <set>

namespace plumora {

// What a chat message says that a tutorial quest asks for ("ask them about their day", "say
// goodnight"): the journey has no buttons for those quests, so the message itself confirms them.
// Phrases count only as whole words; the text is compared after typographic apostrophes become
// plain ones, lower-casing and trimming.
namespace QuestContentHeuristic {

// The form phrases are compared with: typographic apostrophes (’ ‘ ʼ) as "'", lower case, runs of
// white space as one space, trimmed.
QString normalized(const QString& text);

// Whether `lowercasedText` holds `phrase` with no letter, digit, apostrophe or hyphen directly
// before or after it. An empty phrase is never contained.
bool containsWord(QStringView phrase, QStringView lowercasedText);

// The quest keys the message satisfies: a key is the part of a journey mission ID after its day
// prefix ("gratitude" for d7-gratitude). Empty for a blank message.
std::set<QString> detectSatisfiedTutorialQuests(const QString& message);

} // namespace QuestContentHeuristic

} // namespace plumora
