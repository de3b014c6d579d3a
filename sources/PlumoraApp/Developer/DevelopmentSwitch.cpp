#include "PlumoraApp/Developer/DevelopmentSwitch.h"

namespace plumora::DevelopmentSwitch {

std::optional<bool> parseDevModeBool(const QString& text)
{
    const QString word = text.trimmed().toLower();
    if (word == u"1" || word == u"true" || word == u"yes" || word == u"on")
        return true;
    if (word == u"0" || word == u"false" || word == u"no" || word == u"off")
        return false;
    return std::nullopt;
}

bool resolveDevTabEnabled(const QProcessEnvironment& environment, const QStringList& arguments)
{
    for (const QString& argument : arguments) {
        const QString word = argument.trimmed().toLower();
        if (word == u"--dev" || word == u"-dev" || word == u"--dev-mode")
            return true;
    }
    for (const char* key : {"PLUMORA_DEV_MODE", "PLUMORA_DEV_TAB_ENABLED"}) {
        const QString name = QString::fromLatin1(key);
        if (environment.contains(name))
            return parseDevModeBool(environment.value(name)).value_or(false);
    }
    return false;
}

bool resolveHoldsStill(const QProcessEnvironment& environment)
{
    return parseDevModeBool(environment.value(QStringLiteral("PLUMORA_HOLD_STILL"))).value_or(false);
}

std::vector<double> resolveWalkRoute(const QProcessEnvironment& environment)
{
    const QString text = environment.value(QStringLiteral("PLUMORA_WALK_ROUTE")).trimmed();
    if (text.isEmpty())
        return {};
    std::vector<double> route;
    for (const QString& word : text.split(u',')) {
        bool read = false;
        const double point = word.trimmed().toDouble(&read);
        if (!read || point < 0 || point > 1)
            return {};
        route.push_back(point);
    }
    return route;
}

std::optional<QString> resolveHeldIdle(const QProcessEnvironment& environment)
{
    const QString name = environment.value(QStringLiteral("PLUMORA_HOLD_IDLE")).trimmed();
    return name.isEmpty() ? std::nullopt : std::optional<QString>(name);
}

} // namespace plumora::DevelopmentSwitch
