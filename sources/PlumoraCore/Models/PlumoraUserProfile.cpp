#include "PlumoraCore/Models/PlumoraUserProfile.h"

#include "PlumoraAppSupport/TextValues.h"

#include <QRegularExpression>

#include <algorithm>

namespace plumora {

PlumoraUserProfile PlumoraUserProfile::guest()
{
    PlumoraUserProfile profile;
    profile.displayName = QStringLiteral("Profile");
    return profile;
}

void PlumoraUserProfile::setAuthProviders(const std::optional<QString>& primary,
                                          const std::vector<QString>& linked)
{
    authProviderID = normalizedProviderID(primary);
    linkedAuthProviderIDs = mergedLinkedAuthProviderIDs(primary, linked);
}

PlumoraUserProfile
PlumoraUserProfile::withAppAccessGateRecord(std::optional<PlumoraAppAccessGateRecord> record) const
{
    PlumoraUserProfile copy = *this;
    copy.appAccessGateRecord = std::move(record);
    return copy;
}

PlumoraUserProfile PlumoraUserProfile::withPlumoraIdentity(std::optional<QString> username,
                                                           std::optional<int> discriminator) const
{
    PlumoraUserProfile copy = *this;
    copy.plumoraUsername = std::move(username);
    copy.plumoraDiscriminator = discriminator;
    return copy;
}

QString PlumoraUserProfile::initials() const
{
    QString source;
    if (!displayName.trimmed().isEmpty()) {
        source = displayName;
    } else if (email) {
        const QStringList pieces = email->split(u'@', Qt::SkipEmptyParts);
        if (!pieces.isEmpty())
            source = pieces.first();
    }
    if (source.isEmpty())
        source = QStringLiteral("P");

    static const QRegularExpression separators(QStringLiteral("[ _-]"));
    const QStringList words = source.split(separators, Qt::SkipEmptyParts);
    QString result;
    for (qsizetype index = 0; index < std::min<qsizetype>(2, words.size()); ++index)
        result += firstGrapheme(words[index]);
    if (result.isEmpty())
        result = firstGrapheme(source);
    return result.toUpper();
}

std::optional<QString> PlumoraUserProfile::normalizedProviderID(const std::optional<QString>& providerID)
{
    if (!providerID)
        return std::nullopt;
    const QString normalized = providerID->trimmed().toLower();
    if (normalized.isEmpty())
        return std::nullopt;
    if (normalized == QLatin1String("twitter"))
        return QStringLiteral("x");
    return normalized;
}

std::vector<QString> PlumoraUserProfile::mergedLinkedAuthProviderIDs(const std::optional<QString>& primary,
                                                                     const std::vector<QString>& linked)
{
    std::vector<QString> merged;
    if (auto first = normalizedProviderID(primary))
        merged.push_back(*first);
    for (const QString& provider : linked) {
        const auto normalized = normalizedProviderID(provider);
        if (normalized && std::find(merged.begin(), merged.end(), *normalized) == merged.end())
            merged.push_back(*normalized);
    }
    return merged;
}

} // namespace plumora
