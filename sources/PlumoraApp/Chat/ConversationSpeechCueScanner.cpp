#include "PlumoraApp/Chat/ConversationSpeechCueScanner.h"

#include "PlumoraApp/Chat/ChatTextCharacters.h"

#include <QRegularExpression>

#include <algorithm>

namespace plumora::ConversationSpeechCueScanner {

namespace {

using Pool = std::vector<CompanionWeightedAnimationManifest>;
using TermList = std::vector<QRegularExpression>;

// Each term as a whole word or phrase. Word boundaries follow Unicode letters, so "café" is
// one word and "no" never matches inside "nó".
TermList wordPatterns(std::initializer_list<const char*> terms)
{
    TermList patterns;
    for (const char* term : terms)
        patterns.emplace_back(QStringLiteral("\\b") + QRegularExpression::escape(QString::fromUtf8(term)) +
                                  QStringLiteral("\\b"),
                              QRegularExpression::UseUnicodePropertiesOption);
    return patterns;
}

const TermList& affirmationTerms()
{
    static const TermList terms =
        wordPatterns({"yes", "yeah", "yep", "yup", "sure", "absolutely", "definitely", "exactly", "certainly",
                      "indeed", "totally", "of course"});
    return terms;
}

const TermList& negationTerms()
{
    static const TermList terms =
        wordPatterns({"no", "nope", "nah", "never", "not really", "afraid not", "unfortunately"});
    return terms;
}

const TermList& hesitationTerms()
{
    static const TermList terms =
        wordPatterns({"hmm", "hmmm", "hm", "um", "umm", "uh", "er", "let me think", "let me see", "let's see",
                      "good question", "not sure", "tough one", "tricky one"});
    return terms;
}

const TermList& surpriseTerms()
{
    static const TermList terms = wordPatterns({"wow", "whoa", "woah", "no way", "amazing", "incredible",
                                                "unbelievable", "astonishing", "can't believe"});
    return terms;
}

const TermList& fearTerms()
{
    static const TermList terms =
        wordPatterns({"scary", "scared", "terrifying", "frightening", "spooky", "creepy", "yikes", "eek"});
    return terms;
}

// Where the earliest term starts, in characters from the start of the text.
std::optional<qsizetype> earliestMatch(const TermList& terms, const QString& text)
{
    std::optional<qsizetype> earliest;
    for (const QRegularExpression& term : terms) {
        const QRegularExpressionMatch match = term.match(text);
        if (match.hasMatch() && (!earliest || match.capturedStart() < *earliest))
            earliest = match.capturedStart();
    }
    if (!earliest)
        return std::nullopt;
    return ChatTextCharacters::boundaries(QStringView(text).first(*earliest)).size() - 1;
}

struct CueTokens
{
    std::vector<QStringView> excluded;
    std::vector<QStringView> preferred;
    std::vector<QStringView> arms;
};

CueTokens tokensOf(ConversationSpeechCue cue)
{
    switch (cue) {
    case ConversationSpeechCue::affirmation:
        return {{u"nod_no"}, {u"nod_yes"}, {}};
    case ConversationSpeechCue::negation:
        return {{u"nod_yes"}, {u"nod_no"}, {}};
    case ConversationSpeechCue::hesitation:
        return {{}, {u"look_up", u"thinking"}, {u"hand_on_chin"}};
    case ConversationSpeechCue::surprise:
        return {{}, {u"reaction_surprise"}, {}};
    case ConversationSpeechCue::fear:
        return {{}, {u"reaction_scared"}, {}};
    case ConversationSpeechCue::question:
        return {{}, {u"head_tilt"}, {}};
    }
    return {};
}

bool nameContainsAny(const QString& loweredName, const std::vector<QStringView>& tokens)
{
    return std::any_of(tokens.begin(), tokens.end(),
                       [&](QStringView token) { return loweredName.contains(token); });
}

std::optional<QString> firstCueCandidate(const Pool& pool, const std::vector<ConversationSpeechCue>& cues,
                                         RandomSource& random, std::vector<QStringView> CueTokens::*tokens)
{
    for (const ConversationSpeechCue cue : cues) {
        const CueTokens cueTokens = tokensOf(cue);
        std::vector<const CompanionWeightedAnimationManifest*> candidates;
        for (const auto& entry : pool)
            if (nameContainsAny(entry.animation.toLower(), cueTokens.*tokens))
                candidates.push_back(&entry);
        if (!candidates.empty())
            return candidates[std::size_t(random.uniformInt(0, std::int64_t(candidates.size()) - 1))]
                ->animation;
    }
    return std::nullopt;
}

} // namespace

std::vector<ConversationSpeechCue> cues(const QString& text)
{
    const QString lowered = text.toLower();
    if (lowered.isEmpty())
        return {};

    static const QRegularExpression leadEnd(QStringLiteral("[.!?\\n]"));
    const qsizetype leadLength = lowered.indexOf(leadEnd);
    const QString lead = leadLength < 0 ? lowered : lowered.first(leadLength);
    QString masked = lead;
    masked.replace(QStringLiteral("no way"), QStringLiteral(" "));
    masked.replace(QStringLiteral("not sure"), QStringLiteral(" "));

    std::vector<std::pair<qsizetype, ConversationSpeechCue>> head;
    if (const auto position = earliestMatch(affirmationTerms(), masked))
        head.emplace_back(*position, ConversationSpeechCue::affirmation);
    if (const auto position = earliestMatch(negationTerms(), masked))
        head.emplace_back(*position, ConversationSpeechCue::negation);
    if (const auto position = earliestMatch(hesitationTerms(), lead))
        head.emplace_back(*position, ConversationSpeechCue::hesitation);
    std::stable_sort(head.begin(), head.end(),
                     [](const auto& left, const auto& right) { return left.first < right.first; });

    std::vector<ConversationSpeechCue> found;
    for (const auto& [position, cue] : head)
        found.push_back(cue);
    if (earliestMatch(surpriseTerms(), lowered))
        found.push_back(ConversationSpeechCue::surprise);
    if (earliestMatch(fearTerms(), lowered))
        found.push_back(ConversationSpeechCue::fear);
    if (lowered.contains(QLatin1Char('?')))
        found.push_back(ConversationSpeechCue::question);
    return found;
}

Pool specialPool(const Pool& pool, const std::vector<ConversationSpeechCue>& cues)
{
    if (cues.empty() || pool.empty())
        return pool;
    std::vector<QStringView> excluded;
    std::vector<QStringView> preferred;
    for (const ConversationSpeechCue cue : cues) {
        const CueTokens tokens = tokensOf(cue);
        excluded.insert(excluded.end(), tokens.excluded.begin(), tokens.excluded.end());
        preferred.insert(preferred.end(), tokens.preferred.begin(), tokens.preferred.end());
    }

    Pool kept;
    for (const auto& entry : pool)
        if (!nameContainsAny(entry.animation.toLower(), excluded))
            kept.push_back(entry);
    if (kept.empty())
        kept = pool;
    for (auto& entry : kept)
        if (nameContainsAny(entry.animation.toLower(), preferred))
            entry.weight *= 3;
    return kept;
}

std::optional<QString> leadingSpecial(const Pool& pool, const std::vector<ConversationSpeechCue>& cues,
                                      RandomSource& random)
{
    return firstCueCandidate(pool, cues, random, &CueTokens::preferred);
}

std::optional<QString> preferredArms(const Pool& pool, const std::vector<ConversationSpeechCue>& cues,
                                     RandomSource& random)
{
    return firstCueCandidate(pool, cues, random, &CueTokens::arms);
}

} // namespace plumora::ConversationSpeechCueScanner
