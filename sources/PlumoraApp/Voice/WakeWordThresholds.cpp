#include "PlumoraApp/Voice/WakeWordThresholds.h"

#include "PlumoraAppSupport/ResourceBundle.h"

#include <QRegularExpression>

#include <algorithm>

namespace plumora::WakeWordThresholds {

const std::map<QString, Mapping>& mappings()
{
    static const std::map<QString, Mapping> table{
        {QStringLiteral("dizo"), {{{QStringLiteral("hey_dizo"), QStringLiteral("Hey Dizo")}}, 0.92F}},
        {QStringLiteral("zuva"), {{{QStringLiteral("hey_zuva"), QStringLiteral("Hey Zuva")}}, 0.8F}},
    };
    return table;
}

const Mapping* mapping(const QString& packID)
{
    const auto found = mappings().find(packID);
    return found == mappings().end() ? nullptr : &found->second;
}

double clamped(double threshold)
{
    return std::clamp(threshold, lowest, highest);
}

double active(const std::optional<QString>& packID, const std::map<QString, double>& overrides)
{
    if (!packID)
        return withoutCompanion;
    const Mapping* own = mapping(*packID);
    double threshold = own ? own->threshold : fallbackDefault;
    if (const auto found = overrides.find(*packID); found != overrides.end())
        threshold = found->second;
    return static_cast<double>(static_cast<float>(clamped(threshold)));
}

QString subtitle(const std::optional<QString>& name, bool customized, std::optional<double> defaultThreshold)
{
    if (!name)
        return QStringLiteral("No wake word is available for the current companion");
    if (!customized)
        return *name + QStringLiteral(" wake-word sensitivity");
    return *name + QStringLiteral(" override; default ") +
           QString::asprintf("%.2f", clamped(defaultThreshold.value_or(fallbackDefault)));
}

std::optional<QStringList> classifierPathOverride(const QProcessEnvironment& environment, const QString& home)
{
    static const auto pathsKey = QStringLiteral("PLUMORA_WAKE_WORD_CLASSIFIER_PATHS");
    static const auto pathKey = QStringLiteral("PLUMORA_WAKE_WORD_CLASSIFIER_PATH");
    // A set but blank list wins over the single path: the user cleared it on purpose.
    const QString& key = environment.contains(pathsKey) ? pathsKey : pathKey;
    if (!environment.contains(key))
        return std::nullopt;
    const QString value = environment.value(key).trimmed();
    if (value.isEmpty())
        return std::nullopt;
    static const QRegularExpression separators(QStringLiteral("[,:]"));
    QStringList paths;
    for (const QString& piece : value.split(separators, Qt::SkipEmptyParts)) {
        QString path = piece.trimmed();
        if (path.isEmpty())
            continue;
        if (path.startsWith(u'~'))
            path = home + path.mid(1);
        paths.append(path);
    }
    return paths;
}

QStringList classifierPaths(const QString& packID, const QProcessEnvironment& environment,
                            const QString& home, const ResourceBundle* bundle)
{
    const Mapping* own = mapping(packID);
    if (!own)
        return {};
    if (std::optional<QStringList> overridden = classifierPathOverride(environment, home);
        overridden && !overridden->isEmpty())
        return *overridden;
    QStringList paths;
    if (!bundle)
        return paths;
    // Only the mapped IDs get here, so the folder stays inside the bundle.
    const ResourceBundle companionFolder(bundle->folder() + QStringLiteral("/CompanionWakeWord/") + packID);
    for (const Trigger& trigger : own->triggers) {
        std::optional<QString> path =
            companionFolder.filePath(trigger.classifierFileName, QStringLiteral("dict"));
        if (!path)
            path = bundle->filePath(trigger.classifierFileName, QStringLiteral("dict"));
        if (path)
            paths.append(*path);
    }
    return paths;
}

} // namespace plumora::WakeWordThresholds
