#include "PlumoraApp/Desktop/Interaction/AccessoryFinalizeCommentary.h"

#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Companion/CompanionAnimationResolution.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Desktop/Activities/Lines/PlumoraAccessoryFinalizeCommentaryLibrary.h"
#include "PlumoraApp/Desktop/Responses/DesktopResponseController.h"
#include "PlumoraApp/Shop/AccessoryWardrobe.h"

namespace plumora {

namespace {

using Role = CompanionAnimationSemanticRole;

// Long enough to read a short line.
constexpr double lineHoldSeconds = 3.5;

} // namespace

AccessoryFinalizeCommentary::AccessoryFinalizeCommentary(const Parts& parts, QObject* parent)
    : QObject(parent), m_parts(parts)
{
    connect(&m_parts.wardrobe, &AccessoryWardrobe::outfitChanged, this,
            &AccessoryFinalizeCommentary::noteOutfitChanged);
}

void AccessoryFinalizeCommentary::menuSessionStarted()
{
    m_menuOpen = true;
    m_changed = false;
    m_lastPutOn.reset();
}

void AccessoryFinalizeCommentary::noteOutfitChanged(const std::optional<QString>& putOnAccessoryID)
{
    if (!m_menuOpen)
        return;
    m_changed = true;
    if (putOnAccessoryID)
        m_lastPutOn = putOnAccessoryID;
}

void AccessoryFinalizeCommentary::fireAccessoryFinalizeCommentaryIfNeeded()
{
    const bool changed = m_changed;
    m_menuOpen = false;
    m_changed = false;
    if (!changed || m_parts.scene.activePlacement() != CompanionPlacement::desktop ||
        !m_parts.scene.selectedPack())
        return;
    const QString line = finalizeLine();
    const auto name = m_parts.resolution.semanticAnimationName(
        {{Role::happy, Role::smile}, {Role::happy}, {Role::smile}, {Role::idle}}, std::nullopt,
        CompanionAnimationSemanticRoleSet{});
    // The panel just closed; there is nothing of it left to dismiss.
    m_parts.responses.triggerDesktopResponse(
        CompanionAnimationPlayback{name, false, {}, {}, QStringLiteral("accessory_finalize")}, line, line,
        lineHoldSeconds, false);
}

QString AccessoryFinalizeCommentary::finalizeLine() const
{
    namespace Lines = PlumoraAccessoryFinalizeCommentaryLibrary;
    const QString companionName = m_parts.chat.companionName();
    const QString packID = m_parts.scene.selectedPack()->id();
    const AccessoryStateSnapshot worn = m_parts.wardrobe.accessoryStateSnapshot(packID);
    if (worn.equippedAccessoryIDs.empty())
        return Lines::bareLine(companionName, m_parts.random);
    if (m_lastPutOn && worn.equippedAccessoryIDs.contains(*m_lastPutOn))
        if (const auto catalog = m_parts.wardrobe.accessoryCatalog(packID))
            if (const auto accessory = catalog->accessory(*m_lastPutOn))
                return Lines::namedLine(accessory->displayName, companionName, m_parts.random);
    return Lines::genericLine(companionName, m_parts.random);
}

} // namespace plumora
