#include "PlumoraLocalBackend/Functions/Speech/LocalSpeechTimings.h"

#include <QList>

#include <algorithm>

namespace plumora {

namespace {

// A run of characters [first, last) spoken from `start` to `end`.
struct TimedRun
{
    int first = 0;
    int last = 0;
    double start = 0;
    double end = 0;
};

// The words in text order, one per starting character, each starting no earlier than the one
// before it, clipped to the text and to the next word.
std::vector<TimedRun> wordRuns(std::vector<LocalSpokenWord> words, int characterCount, double duration)
{
    std::stable_sort(words.begin(), words.end(), [](const LocalSpokenWord& a, const LocalSpokenWord& b) {
        return a.textPosition < b.textPosition;
    });
    std::vector<TimedRun> runs;
    for (const LocalSpokenWord& word : words) {
        const int first = word.textPosition - 1;
        if (first < 0 || first >= characterCount || (!runs.empty() && runs.back().first == first))
            continue;
        const double floor = runs.empty() ? 0.0 : runs.back().start;
        const double start = std::clamp(word.startSeconds, floor, std::max(floor, duration));
        runs.push_back({first, std::min(characterCount, first + std::max(1, word.length)), start, start});
    }
    for (std::size_t index = 0; index + 1 < runs.size(); ++index)
        runs[index].last = std::min(runs[index].last, runs[index + 1].first);
    return runs;
}

void endWordsAtSilence(std::vector<TimedRun>& runs, std::vector<double> silenceStarts, double duration)
{
    std::sort(silenceStarts.begin(), silenceStarts.end());
    for (std::size_t index = 0; index < runs.size(); ++index) {
        double end = index + 1 < runs.size() ? runs[index + 1].start : std::max(runs[index].start, duration);
        const auto silence = std::upper_bound(silenceStarts.begin(), silenceStarts.end(), runs[index].start);
        if (silence != silenceStarts.end())
            end = std::min(end, *silence);
        runs[index].end = end;
    }
}

// The runs plus the gaps between them, covering every character in order.
std::vector<TimedRun> withGaps(const std::vector<TimedRun>& words, int characterCount, double duration)
{
    std::vector<TimedRun> runs;
    int nextCharacter = 0;
    double nextTime = 0;
    for (const TimedRun& word : words) {
        if (word.first > nextCharacter)
            runs.push_back({nextCharacter, word.first, nextTime, std::max(nextTime, word.start)});
        runs.push_back(word);
        nextCharacter = word.last;
        nextTime = word.end;
    }
    if (nextCharacter < characterCount)
        runs.push_back({nextCharacter, characterCount, nextTime, std::max(nextTime, duration)});
    return runs;
}

} // namespace

LocalCharacterTimings localCharacterTimings(const QString& text, std::vector<LocalSpokenWord> words,
                                            std::vector<double> silenceStarts, double durationSeconds)
{
    const QList<uint> codePoints = text.toUcs4();
    const int count = int(codePoints.size());
    std::vector<TimedRun> spoken = wordRuns(std::move(words), count, durationSeconds);
    endWordsAtSilence(spoken, std::move(silenceStarts), durationSeconds);

    LocalCharacterTimings timings;
    timings.characters.reserve(std::size_t(count));
    timings.startSeconds.reserve(std::size_t(count));
    timings.endSeconds.reserve(std::size_t(count));
    for (const TimedRun& run : withGaps(spoken, count, durationSeconds)) {
        const int length = run.last - run.first;
        const double step = (run.end - run.start) / length;
        for (int offset = 0; offset < length; ++offset) {
            const char32_t codePoint = codePoints[run.first + offset];
            timings.characters.push_back(QString::fromUcs4(&codePoint, 1));
            timings.startSeconds.push_back(run.start + step * offset);
            timings.endSeconds.push_back(offset + 1 == length ? run.end : run.start + step * (offset + 1));
        }
    }
    return timings;
}

} // namespace plumora
