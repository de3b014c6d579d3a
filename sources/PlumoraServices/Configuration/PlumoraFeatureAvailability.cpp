#include "PlumoraServices/Configuration/PlumoraFeatureAvailability.h"

#include "PlumoraAppSupport/Json.h"

namespace plumora::PlumoraFeatureAvailabilities {

std::optional<PlumoraFeatureAvailability> parse(const std::optional<QString>& text)
{
    if (!text)
        return std::nullopt;
    QString word = text->trimmed().toLower();
    word.remove(QLatin1Char('_')).remove(QLatin1Char('-')).remove(QLatin1Char(' '));

    static const QStringList enabledWords = {"enabled", "enable", "true", "yes", "on", "1"};
    static const QStringList visibleDisabledWords = {"visibledisabled", "comingsoon", "soon", "preview"};
    static const QStringList offWords = {"off", "hidden", "disabled", "disable", "false", "no", "0"};
    if (enabledWords.contains(word))
        return PlumoraFeatureAvailability::enabled;
    if (visibleDisabledWords.contains(word))
        return PlumoraFeatureAvailability::visibleDisabled;
    if (offWords.contains(word))
        return PlumoraFeatureAvailability::off;
    return std::nullopt;
}

PlumoraFeatureAvailability decode(const Json& value)
{
    if (value.is_boolean())
        return value.get<bool>() ? PlumoraFeatureAvailability::enabled : PlumoraFeatureAvailability::off;
    const QString text = decodeText(value);
    if (const auto availability = parse(text))
        return *availability;
    throw JsonDecodeError({}, "Unknown feature availability '" + text.toStdString() + "'");
}

} // namespace plumora::PlumoraFeatureAvailabilities
