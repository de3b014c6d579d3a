#include "PlumoraPlatformKit/Speech/PocketSphinxWords.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace plumora {

QString spellWithContextualPhrases(const QString& hypothesis, const QStringList& phrases)
{
    QStringList words = hypothesis.split(u' ', Qt::SkipEmptyParts);
    for (QString& word : words) {
        for (const QString& phrase : phrases) {
            if (phrase.compare(word, Qt::CaseInsensitive) == 0) {
                word = phrase;
                break;
            }
        }
    }
    return words.join(u' ');
}

std::optional<QString> composedPronunciation(const QString& word, const PronunciationLookup& lookup)
{
    // best[i]: the fewest dictionary words spelling word.left(i), with their phones.
    const qsizetype length = word.size();
    std::vector<std::optional<std::pair<int, QString>>> best(size_t(length) + 1);
    best[0] = std::pair<int, QString>{0, QString()};
    for (qsizetype end = 1; end <= length; ++end) {
        for (qsizetype start = 0; start < end; ++start) {
            if (!best[size_t(start)])
                continue;
            const auto phones = lookup(word.mid(start, end - start));
            if (!phones)
                continue;
            const int parts = best[size_t(start)]->first + 1;
            if (best[size_t(end)] && best[size_t(end)]->first <= parts)
                continue;
            const QString& before = best[size_t(start)]->second;
            best[size_t(end)] =
                std::pair<int, QString>{parts, before.isEmpty() ? *phones : before + u' ' + *phones};
        }
    }
    if (!best[size_t(length)] || length == 0)
        return std::nullopt;
    return best[size_t(length)]->second;
}

void appendMonoPcm16(const AudioSampleBlock& block, std::vector<std::int16_t>& into)
{
    if (!block.samples || block.frameCount <= 0 || block.channelCount <= 0)
        return;
    into.reserve(into.size() + size_t(block.frameCount));
    for (qint64 frame = 0; frame < block.frameCount; ++frame) {
        float sum = 0;
        for (int channel = 0; channel < block.channelCount; ++channel)
            sum += block.samples[frame * block.channelCount + channel];
        const float mono = std::clamp(sum / float(block.channelCount), -1.0f, 1.0f);
        into.push_back(std::int16_t(std::lround(mono * 32767.0f)));
    }
}

} // namespace plumora
