#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <optional>

namespace plumora {

namespace skeletal {
class Skeleton;
class Skin;
class SkeletonData;
} // namespace skeletal

// The accessories a scene's skeleton wears: one skin combined from the accessory skins and the
// pack's base skin, with the suppressed slots emptied, and what it was combined from. Callers
// hold the runtime gate.
class NativeSpineAccessorySkins
{
public:
    explicit NativeSpineAccessorySkins(std::optional<QString> baseSkinName);
    ~NativeSpineAccessorySkins();
    NativeSpineAccessorySkins(const NativeSpineAccessorySkins&) = delete;
    NativeSpineAccessorySkins& operator=(const NativeSpineAccessorySkins&) = delete;

    // The skeleton wears these already.
    bool wears(const QStringList& references, const QSet<QString>& suppressedSlots) const;
    // Puts the combination on the skeleton (none of either: the base skin alone).
    void combine(skeletal::Skeleton& skeleton, const skeletal::SkeletonData& data,
                 const QStringList& references, const QSet<QString>& suppressedSlots);
    // Puts the combined skin on the skeleton, else the base skin.
    void putOn(skeletal::Skeleton& skeleton) const;
    // Empties the suppressed slots that show the attachment named like them, which a setup pose
    // or a clip may have taken from the skeleton's default skin (which a combined skin cannot
    // take anything out of).
    void emptySuppressedSlots(skeletal::Skeleton& skeleton) const;
    // The combined skin, for a disposal that must outlive the skeleton wearing it.
    std::unique_ptr<skeletal::Skin> release();
    // Counts the combinations put on.
    std::uint64_t serial() const { return m_serial; }

private:
    std::optional<QString> m_baseSkinName;
    std::unique_ptr<skeletal::Skin> m_combined;
    QStringList m_references;
    QSet<QString> m_suppressedSlots;
    std::uint64_t m_serial = 0;
};

} // namespace plumora
