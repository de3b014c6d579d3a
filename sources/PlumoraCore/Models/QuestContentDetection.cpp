#include "PlumoraCore/Models/QuestContentDetection.h"

#include "PlumoraCore/Models/QuestContentHeuristic.h"

namespace plumora::QuestContentDetection {

namespace {

// Tried in this order; the first hit decides.
constexpr const char* kDancePhrases[] = {"can you dance", "do a dance", "show me your moves", "bust a move",
                                         "let's dance"};

} // namespace

Reading read(const QString& message)
{
    Reading reading;
    const QString text = QuestContentHeuristic::normalized(message);
    for (const char* phrase : kDancePhrases) {
        if (QuestContentHeuristic::containsWord(QString::fromLatin1(phrase), text)) {
            reading.danceRequested = true;
            break;
        }
    }
    reading.questKeys = QuestContentHeuristic::detectSatisfiedTutorialQuests(message);
    return reading;
}

bool keyCountsAt(const QString& key, const QDateTime& now, const QTimeZone& calendar)
{
    if (key != QLatin1String(eveningOnlyQuestKey))
        return true;
    const int hour = now.toTimeZone(calendar).time().hour();
    return hour < 6 || hour > 16;
}

std::optional<QString> missionIDForKey(const QString& key,
                                       const std::vector<PlumoraMissionLedgerEntry>& missions)
{
    const QString suffix = QLatin1Char('-') + key;
    for (const PlumoraMissionLedgerEntry& mission : missions) {
        if (mission.id == key || mission.id.endsWith(suffix))
            return mission.id;
    }
    return std::nullopt;
}

std::vector<QString> missionsToConfirm(const std::set<QString>& keys,
                                       const std::vector<PlumoraMissionLedgerEntry>& todaysMissions,
                                       const QDateTime& now, const QTimeZone& calendar)
{
    std::vector<QString> missionIDs;
    for (const QString& key : keys) {
        if (!keyCountsAt(key, now, calendar))
            continue;
        if (const auto missionID = missionIDForKey(key, todaysMissions))
            missionIDs.push_back(*missionID);
    }
    return missionIDs;
}

} // namespace plumora::QuestContentDetection
