#include "PlumoraCore/Models/WindowSnapTarget.h"

#include "PlumoraCore/Models/ValueHashing.h"

namespace plumora {

double WindowSnapTarget::perchAnchorX() const
{
    return screenRect.x + 0.5 * screenRect.width;
}

double WindowSnapTarget::perchAnchorY() const
{
    if (kind == Kind::windowTopEdge)
        return screenRect.y;
    return screenRect.y + 0.5 * screenRect.height;
}

bool WindowSnapTarget::isEffectivelyEqual(const WindowSnapTarget& other) const
{
    return id == other.id && screenRect == other.screenRect && kind == other.kind &&
           windowID == other.windowID && ownerProcessID == other.ownerProcessID &&
           ownerBundleIdentifier == other.ownerBundleIdentifier &&
           ownerApplicationName == other.ownerApplicationName && ownerWindowTitle == other.ownerWindowTitle &&
           elementRole == other.elementRole && elementTitle == other.elementTitle &&
           relevance == other.relevance && isFrontmost == other.isFrontmost;
}

std::size_t qHash(const WindowSnapTarget& value, std::size_t seed)
{
    return valuehash::fields(seed, value.id, value.screenRect, value.kind, value.windowID,
                             value.ownerProcessID, value.ownerBundleIdentifier, value.ownerApplicationName,
                             value.ownerWindowTitle, value.elementRole, value.elementTitle, value.relevance,
                             value.isFrontmost, value.capturedAt);
}

std::size_t qHash(const WindowSnapTargetChange& value, std::size_t seed)
{
    seed = valuehash::combine(seed, value.caseIndex());
    return std::visit(
        [seed](const auto& change) -> std::size_t {
            using Change = std::decay_t<decltype(change)>;
            if constexpr (std::is_same_v<Change, WindowSnapTargetChange::Removed>)
                return valuehash::combine(seed, qHash(change.targetID));
            else
                return qHash(change.target, seed);
        },
        value.value());
}

void to_json(Json& json, const WindowSnapTarget& value)
{
    json = Json::object();
    json["id"] = value.id;
    json["screenRect"] = value.screenRect;
    json["kind"] = value.kind;
    json["windowID"] = value.windowID;
    writeOptional(json, "ownerProcessID", value.ownerProcessID);
    writeOptional(json, "ownerBundleIdentifier", value.ownerBundleIdentifier);
    writeOptional(json, "ownerApplicationName", value.ownerApplicationName);
    writeOptional(json, "ownerWindowTitle", value.ownerWindowTitle);
    writeOptional(json, "elementRole", value.elementRole);
    writeOptional(json, "elementTitle", value.elementTitle);
    json["relevance"] = value.relevance;
    json["isFrontmost"] = value.isFrontmost;
    json["capturedAt"] = value.capturedAt;
}

void from_json(const Json& json, WindowSnapTarget& value)
{
    value = WindowSnapTarget{
        .id = readRequired<QString>(json, "id"),
        .screenRect = readRequired<ContextSnapshot::ScreenRect>(json, "screenRect"),
        .kind = readRequired<WindowSnapTarget::Kind>(json, "kind"),
        .windowID = readRequired<std::uint32_t>(json, "windowID"),
        .ownerProcessID = readOptional<std::int32_t>(json, "ownerProcessID"),
        .ownerBundleIdentifier = readOptional<QString>(json, "ownerBundleIdentifier"),
        .ownerApplicationName = readOptional<QString>(json, "ownerApplicationName"),
        .ownerWindowTitle = readOptional<QString>(json, "ownerWindowTitle"),
        .elementRole = readOptional<QString>(json, "elementRole"),
        .elementTitle = readOptional<QString>(json, "elementTitle"),
        .relevance = readRequired<double>(json, "relevance"),
        .isFrontmost = readRequired<bool>(json, "isFrontmost"),
        .capturedAt = readRequired<QDateTime>(json, "capturedAt"),
    };
}

} // namespace plumora
