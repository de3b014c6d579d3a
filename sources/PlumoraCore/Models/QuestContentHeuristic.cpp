#include "PlumoraCore/Models/QuestContentHeuristic.h"

#include <QStringList>

#include <algorithm>
#include <vector>

namespace plumora::QuestContentHeuristic {

namespace {

// Each quest's phrases, lower case and separated by "|", drawn from what the quest's objective
// asks the user to say. They count as whole words only, so "weather" does not fire on "weathered".
struct QuestPhraseRow
{
    const char* key;
    const char* phrases;
};
constexpr QuestPhraseRow kQuestPhraseRows[] = {
    {"motivation", "motivational note|motivation note|motivational message"},
    {"ask-day", "how was your day|how is your day|how's your day|how has your day|"
                "how did your day|how your day|about your day|what did you do today|"
                "what have you been up to|what did you get up to today"},
    {"checkin-combo", "good morning|goodmorning|morning hello|top of the morning|rise and shine"},
    {"chat3", "pineapple pizza|pineapple on pizza|pineapple on a pizza|hawaiian pizza"},
    {"gratitude", "grateful|thankful|gratitude|i appreciate|i'm glad i have|i'm glad to have"},
    {"goodnight", "goodnight|good night|night night|night-night|nighty night|nighty-night|"
                  "sweet dreams|sleep well|sleep tight"},
    {"journal", "i feel|i'm feeling|i am feeling|im feeling|i felt|i've been feeling|"
                "i have been feeling|i'm happy|i am happy|i'm sad|i am sad|i'm tired|i am tired|"
                "i'm stressed|i am stressed|i'm anxious|i am anxious|i'm excited|i am excited|"
                "i'm nervous|i am nervous|i'm lonely|i am lonely|i'm upset|i am upset|"
                "i'm overwhelmed|i am overwhelmed|i'm exhausted|i am exhausted|i'm frustrated|"
                "i am frustrated|my mood"},
    {"celebrate-win", "i did well|i did it|i did great|i nailed|i aced|i won|i managed to|"
                      "i accomplished|i achieved|proud of myself|i'm proud|i am proud|a win|small win|"
                      "big win|my win"},
    {"word-of-day", "word of the day|word of day|today's word|todays word|word for today|"
                    "teach me a word|teach me a new word|teach me a phrase|teach me a new phrase"},
    {"intention", "my goal|my goals|goal for today|goal today|today's goal|my intention|i intend to|"
                  "today i want to|today i will|today i'll|today i'm going to|i plan to|"
                  "my plan for today"},
    {"mood-am", "my mood|your mood|mood check|how was your morning|how is your morning|"
                "how's your morning|how has your morning|how your morning|how are you feeling|"
                "how do you feel"},
    {"screen-aware", "my screen|on screen|on the screen|this screen|my desktop|what i'm looking at|"
                     "what am i looking at|what i'm working on"},
    {"weather", "weather|forecast|is it raining|will it rain|going to rain|is it sunny"},
    {"spotify", "spotify|playlist|play music|play some music|play me some music|put on some music|"
                "put some music on|play a song|play some songs|some tunes|my vibe|set the mood"},
    {"tiktok", "tiktok|tik tok|tik-tok"},
    {"computer-research", "travel spots|travel destination|travel destinations|dream destination|"
                          "dream destinations|dream travel|places to travel|places to visit|"
                          "where should i travel|where to travel|vacation spots|vacation ideas|"
                          "holiday destinations|holiday ideas|trip ideas"},
    {"computer-research-dining", "restaurant|restaurants|places to eat|where to eat|where should i eat|"
                                 "somewhere to eat|best food"},
    {"worry-drop", "worried|i worry|my worry|a worry|one worry|worrying|anxious about|nervous about|"
                   "scared about|afraid that"},
    {"week-reflect", "my week|this week was|the week was|week has been|week went|looking back on|"
                     "look back on|reflect on|reflecting on"},
};

struct QuestPhrases
{
    QString key;
    QStringList phrases;
};

const std::vector<QuestPhrases>& questPhrases()
{
    static const std::vector<QuestPhrases> table = [] {
        std::vector<QuestPhrases> quests;
        for (const QuestPhraseRow& row : kQuestPhraseRows)
            quests.push_back({QString::fromLatin1(row.key), QString::fromUtf8(row.phrases).split(u'|')});
        return quests;
    }();
    return table;
}

// A letter, digit, apostrophe or hyphen joins the phrase to a longer word.
bool joinsWord(char32_t codePoint)
{
    return codePoint == U'\'' || codePoint == U'-' || QChar::isLetterOrNumber(codePoint);
}

char32_t codePointBefore(QStringView text, qsizetype index)
{
    const QChar last = text.at(index - 1);
    if (last.isLowSurrogate() && index >= 2 && text.at(index - 2).isHighSurrogate())
        return QChar::surrogateToUcs4(text.at(index - 2), last);
    return last.unicode();
}

char32_t codePointAt(QStringView text, qsizetype index)
{
    const QChar first = text.at(index);
    if (first.isHighSurrogate() && index + 1 < text.size() && text.at(index + 1).isLowSurrogate())
        return QChar::surrogateToUcs4(first, text.at(index + 1));
    return first.unicode();
}

} // namespace

QString normalized(const QString& text)
{
    QString plain = text;
    for (const QChar typographic : {QChar(0x2019), QChar(0x2018), QChar(0x02BC)})
        plain.replace(typographic, QLatin1Char('\''));
    return plain.toLower().simplified();
}

bool containsWord(QStringView phrase, QStringView lowercasedText)
{
    if (phrase.isEmpty())
        return false;
    for (qsizetype at = lowercasedText.indexOf(phrase); at >= 0;
         at = lowercasedText.indexOf(phrase, at + 1)) {
        const qsizetype end = at + phrase.size();
        const bool freeBefore = at == 0 || !joinsWord(codePointBefore(lowercasedText, at));
        const bool freeAfter = end == lowercasedText.size() || !joinsWord(codePointAt(lowercasedText, end));
        if (freeBefore && freeAfter)
            return true;
    }
    return false;
}

std::set<QString> detectSatisfiedTutorialQuests(const QString& message)
{
    const QString text = normalized(message);
    std::set<QString> keys;
    if (text.isEmpty())
        return keys;
    for (const QuestPhrases& quest : questPhrases()) {
        const auto said = [&](const QString& phrase) { return containsWord(phrase, text); };
        if (std::any_of(quest.phrases.begin(), quest.phrases.end(), said))
            keys.insert(quest.key);
    }
    return keys;
}

} // namespace plumora::QuestContentHeuristic
