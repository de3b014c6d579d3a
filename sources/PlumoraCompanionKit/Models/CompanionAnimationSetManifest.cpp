#include "PlumoraCompanionKit/Models/CompanionAnimationSetManifest.h"

namespace plumora {

QSet<QString> CompanionAnimationSetManifest::referencedAnimationNames() const
{
    QSet<QString> names;
    for (const auto& variant : idle)
        names.insert(variant.animation);
    for (const auto* pace : {&movement.walk, &movement.run, &movement.trot}) {
        for (const auto& variant : *pace)
            names.insert(variant.animation);
    }
    for (const auto& variant : turn)
        names.insert(variant.animation);
    for (const auto& variant : sit)
        names.unite({variant.phase1, variant.phase2, variant.phase3});
    for (const auto& variant : jump)
        names.unite({variant.phase1, variant.phase2, variant.phase3});
    for (const auto& variant : pickup) {
        names.unite({variant.up, variant.idle, variant.fall, variant.fallDown});
        for (const auto* optional : {&variant.left, &variant.right, &variant.move}) {
            if (*optional)
                names.insert(**optional);
        }
        if (variant.reactions) {
            for (const auto& reaction : *variant.reactions)
                names.insert(reaction);
        }
    }
    for (const auto& overlay : overlays) {
        names.insert(overlay.baseAnimationName);
        names.unite(overlay.track1Body.plumoraAnimationNames());
        names.unite(overlay.track2Arms.plumoraAnimationNames());
        names.unite(overlay.track3SpecialEvent.plumoraAnimationNames());
        names.unite(overlay.track4BodySpin.plumoraAnimationNames());
        names.unite(overlay.track5Feet.plumoraAnimationNames());
    }
    if (conversationOverlays)
        names.unite(conversationOverlays->plumoraAnimationNames());
    if (specialEvents)
        insertAnimationNames(names, *specialEvents);
    if (swarmIntros)
        insertAnimationNames(names, *swarmIntros);
    if (social)
        social->insertAnimationNames(names);
    return names;
}

} // namespace plumora
