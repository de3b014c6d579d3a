#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <map>
#include <optional>
#include <vector>

namespace plumora {

class ResourceBundle;

// The companions that answer to a wake word, how sensitive each is, and where their classifiers
// are. Pure: the lifecycle in WakeWordListening reads it.
namespace WakeWordThresholds {

inline constexpr double lowest = 0.3;
inline constexpr double highest = 0.98;
// A companion without a wake word of its own.
inline constexpr double fallbackDefault = 0.68;
// No companion selected.
inline constexpr double withoutCompanion = 0.3;
// Changes this small are the slider settling, not a new choice.
inline constexpr double changeTolerance = 0.0005;

struct Trigger
{
    // The base name of the classifier resource, of type "dict": the spotter's pronunciations of
    // the greeting's words that its dictionary lacks, one "word PHONES" a line.
    QString classifierFileName;
    QString greeting;
};

struct Mapping
{
    std::vector<Trigger> triggers;
    float threshold = 0;
};

// The companions that have a wake word, by pack ID.
const std::map<QString, Mapping>& mappings();
const Mapping* mapping(const QString& packID);

double clamped(double threshold);

// The threshold in force: the pack's own (or the fallback), replaced by the user's override,
// clamped, at float precision. Without a pack, the lowest.
double active(const std::optional<QString>& packID, const std::map<QString, double>& overrides);

// The settings subtitle for the companion named `name` (none: it has no wake word).
QString subtitle(const std::optional<QString>& name, bool customized, std::optional<double> defaultThreshold);

// Classifier paths from PLUMORA_WAKE_WORD_CLASSIFIER_PATHS (or, only when that is unset,
// PLUMORA_WAKE_WORD_CLASSIFIER_PATH): split at "," and ":", trimmed, "~" expanded to `home`.
// None when neither is set or the value is blank.
std::optional<QStringList> classifierPathOverride(const QProcessEnvironment& environment,
                                                  const QString& home);

// Where `packID`'s classifiers are: the environment's override, else each trigger's resource in
// "CompanionWakeWord/<packID>" or at the top of the bundle. Empty for a pack without a wake word.
QStringList classifierPaths(const QString& packID, const QProcessEnvironment& environment,
                            const QString& home, const ResourceBundle* bundle);

} // namespace WakeWordThresholds

} // namespace plumora
