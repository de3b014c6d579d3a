#include "PlumoraApp/Desktop/Chat/ChatSpeechBeatSplitter.h"

#include "PlumoraApp/Chat/ChatBeatSegmenter.h"

namespace plumora::ChatSpeechBeatSplitter {

std::vector<QString> beats(const QString& text, int maxBeats)
{
    std::vector<QString> result;
    if (maxBeats < 2) {
        if (!text.trimmed().isEmpty())
            result.push_back(text);
        return result;
    }
    QString rest = text;
    while (int(result.size()) < maxBeats - 1) {
        std::optional<ChatBeatSegmenter::Beat> beat = ChatBeatSegmenter::firstCompleteBeat(rest);
        if (!beat)
            break;
        result.push_back(beat->beat);
        rest = beat->remainder;
    }
    if (!rest.trimmed().isEmpty())
        result.push_back(rest);
    return result;
}

} // namespace plumora::ChatSpeechBeatSplitter
