#pragma once

#include "PlumoraApp/Developer/Inspector/CompanionInspectorEntries.h"

#include <QSet>
#include <QStringList>

#include <optional>
#include <vector>

namespace plumora {

struct CompanionAnimationOverlayManifest;
struct CompanionAnimationSetManifest;
struct CompanionBehaviorManifest;
struct CompanionPackManifest;
struct CompanionVector2Manifest;

// What the companion inspector's cards list of a pack, as plain values. Pure.
namespace CompanionInspectorSections {

// Idle, Walk, Run, Trot, Turn, Sit, Jump and Pickup, in that order, variants in manifest order;
// the phased ones titled "<name> enter", "<name> takeoff", "<name> up" and so on.
std::vector<InspectorChipGroup> animationFamilies(const CompanionAnimationSetManifest& animations);

// "Idle Behaviors", "Petting" and "Proactive", each only when its list has names.
std::vector<InspectorChipGroup> behaviorFamilies(const CompanionBehaviorManifest& behaviors);

// Every animation name the manifest refers to: the movements, sits, jumps and pickups, the
// overlays' tracks, the expressions, the behaviour lists and the mouth shapes that name one.
QSet<QString> manifestAnimationNames(const CompanionPackManifest& manifest);

// The skeleton's animations the manifest never names, once each, in code-point order of their
// composed (NFC) forms, so capitals come first.
QStringList unmappedSkeletonAnimations(const QStringList& skeleton, const QSet<QString>& named);

// An overlay's chips: tracks 1-3 by mood (normal, happy, sad, angry), then tracks 4 and 5;
// keyed "<base>-T1-H-<clip>" and labelled "T1:H <clip>", or "<base>-T4-<clip>" and "T4 <clip>".
QList<InspectorChipEntry> overlayTrackAnimations(const CompanionAnimationOverlayManifest& overlay);

// "120x80": each part cut toward zero; a part that is not a number reads "—", one beyond a
// 64-bit integer is held at its end.
QString hitboxText(const CompanionVector2Manifest& size);

// A seconds value as the shortest text that reads back the same, with at least one decimal
// ("0.2s", "1.0s").
QString mixSecondsText(double seconds);

// The first 12 user-perceived characters of a voice identifier, then "...".
QString voiceIDText(const QString& voiceID);

// The pack info rows in order; the skeleton rows only with a loaded scene's animation count.
QList<InspectorInfoRow> packInfoRows(const CompanionPackManifest& manifest,
                                     std::optional<int> skeletonAnimations, int manifestAnimations);

} // namespace CompanionInspectorSections
} // namespace plumora
