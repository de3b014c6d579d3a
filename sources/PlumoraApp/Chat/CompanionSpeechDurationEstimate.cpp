#include "PlumoraApp/Chat/CompanionSpeechDurationEstimate.h"

#include "PlumoraApp/Chat/ChatTextCharacters.h"

#include <algorithm>

namespace plumora {

double estimatedCompanionSpeechDuration(QStringView text)
{
    QString spoken = text.toString();
    spoken.replace(u'\n', u' ');
    const QString trimmed = ChatTextCharacters::trimmed(spoken);
    const QList<qsizetype> boundaries = ChatTextCharacters::boundaries(trimmed);
    const qsizetype characters = std::max<qsizetype>(0, boundaries.size() - 1);
    // Words are runs of characters between whitespace or line breaks.
    qsizetype words = 0;
    bool inWord = false;
    for (qsizetype i = 0; i + 1 < boundaries.size(); ++i) {
        const QStringView character =
            QStringView(trimmed).mid(boundaries[i], boundaries[i + 1] - boundaries[i]);
        const bool separates =
            ChatTextCharacters::isWhitespace(character) || ChatTextCharacters::isNewline(character);
        if (!separates && !inWord)
            ++words;
        inWord = !separates;
    }
    const double byWords = double(words) / 2.45;
    const double byCharacters = double(characters) * 0.045;
    return std::clamp(std::max(byWords, byCharacters) + 0.45, 1.0, 12.0);
}

} // namespace plumora
