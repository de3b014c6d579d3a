#include "PlumoraCore/Models/WindowSnapTarget.h"

#include "PlumoraAppSupport/JsonRecord.h"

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
    WindowSnapTarget recaptured = other;
    recaptured.capturedAt = capturedAt;
    return *this == recaptured;
}

std::size_t qHash(const WindowSnapTargetChange& value, std::size_t seed)
{
    record::Hasher hasher(seed);
    hasher.add(value.caseIndex());
    std::visit(
        [&hasher](const auto& change) {
            if constexpr (std::is_same_v<std::decay_t<decltype(change)>, WindowSnapTargetChange::Removed>)
                hasher.add(change.targetID);
            else
                hasher.add(change.target);
        },
        value.value());
    return hasher.value();
}

PLUMORA_JSON_RECORD_INSTANTIATE(WindowSnapTarget);

} // namespace plumora
