#include "PlumoraApp/Creator/CreatorStudioValues.h"

#include <QStringList>

namespace plumora::CreatorStudioValues {

namespace {

QString capitalisedFirst(const QString& text)
{
    return text.isEmpty() ? text : text.left(1).toUpper() + text.mid(1);
}

} // namespace

const std::vector<CreatorMoveStyle>& allMoveStyles()
{
    static const std::vector<CreatorMoveStyle> styles{CreatorMoveStyle::walk, CreatorMoveStyle::trot,
                                                      CreatorMoveStyle::run, CreatorMoveStyle::jump,
                                                      CreatorMoveStyle::leap};
    return styles;
}

QString rawValue(CreatorMoveStyle style)
{
    switch (style) {
    case CreatorMoveStyle::walk:
        return QStringLiteral("walk");
    case CreatorMoveStyle::trot:
        return QStringLiteral("trot");
    case CreatorMoveStyle::run:
        return QStringLiteral("run");
    case CreatorMoveStyle::jump:
        return QStringLiteral("jump");
    case CreatorMoveStyle::leap:
        return QStringLiteral("leap");
    }
    return {};
}

QString title(CreatorMoveStyle style)
{
    return capitalisedFirst(rawValue(style));
}

QString statusMessage(CreatorMoveStyle style, const QString& companionName)
{
    switch (style) {
    case CreatorMoveStyle::walk:
        return companionName + QStringLiteral(" is walking over");
    case CreatorMoveStyle::trot:
        return companionName + QStringLiteral(" is trotting over");
    case CreatorMoveStyle::run:
        return companionName + QStringLiteral(" is running over");
    case CreatorMoveStyle::jump:
        return companionName + QStringLiteral(" is jumping over");
    case CreatorMoveStyle::leap:
        return companionName + QStringLiteral(" is leaping across");
    }
    return companionName;
}

bool isGroundStyle(CreatorMoveStyle style)
{
    return style == CreatorMoveStyle::walk || style == CreatorMoveStyle::trot ||
           style == CreatorMoveStyle::run;
}

QString rawValue(CreatorMoveDirection direction)
{
    return direction == CreatorMoveDirection::left ? QStringLiteral("left") : QStringLiteral("right");
}

QString title(CreatorMoveDirection direction)
{
    return capitalisedFirst(rawValue(direction));
}

const std::vector<CreatorGagEvent>& allGagEvents()
{
    static const std::vector<CreatorGagEvent> gags{
        CreatorGagEvent::vacuum, CreatorGagEvent::swarm, CreatorGagEvent::call,    CreatorGagEvent::giantPeek,
        CreatorGagEvent::glitch, CreatorGagEvent::siren, CreatorGagEvent::jobChase};
    return gags;
}

QString rawValue(CreatorGagEvent gag)
{
    switch (gag) {
    case CreatorGagEvent::vacuum:
        return QStringLiteral("vacuum");
    case CreatorGagEvent::swarm:
        return QStringLiteral("swarm");
    case CreatorGagEvent::call:
        return QStringLiteral("call");
    case CreatorGagEvent::giantPeek:
        return QStringLiteral("giantPeek");
    case CreatorGagEvent::glitch:
        return QStringLiteral("glitch");
    case CreatorGagEvent::siren:
        return QStringLiteral("siren");
    case CreatorGagEvent::jobChase:
        return QStringLiteral("jobChase");
    }
    return {};
}

std::optional<CreatorGagEvent> gagEventFromRawValue(const QString& raw)
{
    for (CreatorGagEvent gag : allGagEvents())
        if (rawValue(gag) == raw)
            return gag;
    return std::nullopt;
}

QString gagTitle(CreatorGagEvent gag)
{
    switch (gag) {
    case CreatorGagEvent::vacuum:
        return QStringLiteral("Window Vacuum");
    case CreatorGagEvent::swarm:
        return QStringLiteral("Swarm Intervention");
    case CreatorGagEvent::call:
        return QStringLiteral("Phone Call");
    case CreatorGagEvent::giantPeek:
        return QStringLiteral("Giant Peek");
    case CreatorGagEvent::glitch:
        return QStringLiteral("Glitch");
    case CreatorGagEvent::siren:
        return QStringLiteral("Siren");
    case CreatorGagEvent::jobChase:
        return QStringLiteral("Job Chase");
    }
    return {};
}

QString activityDisplayLabel(const QString& familyID)
{
    QStringList words;
    for (const QString& piece : familyID.split(QLatin1Char('_'), Qt::SkipEmptyParts))
        words << capitalisedFirst(piece);
    return words.join(QLatin1Char(' '));
}

} // namespace plumora::CreatorStudioValues
