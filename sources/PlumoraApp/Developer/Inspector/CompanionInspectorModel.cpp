#include "PlumoraApp/Developer/Inspector/CompanionInspectorModel.h"

#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Companion/Lifecycle/CompanionInspector.h"
#include "PlumoraApp/DesignSystem/PlumoraChrome.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Developer/Inspector/CompanionInspectorSections.h"
#include "PlumoraApp/Menu/MenuRoutingModel.h"
#include "PlumoraApp/Rendering/Scene/NativeSpineScene.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraCompanionKit/Semantics/CompanionInspectorAnimationLabelFormatter.h"
#include "PlumoraCompanionKit/Semantics/CompanionReactionCatalog.h"

namespace plumora {

namespace {

QList<InspectorChipGroup> asList(std::vector<InspectorChipGroup> groups)
{
    return QList<InspectorChipGroup>(std::make_move_iterator(groups.begin()),
                                     std::make_move_iterator(groups.end()));
}

} // namespace

CompanionInspectorModel::CompanionInspectorModel(const Parts& parts, QObject* parent)
    : QObject(parent), m_parts(parts)
{
    CompanionSceneModel& scene = parts.scene;
    connect(&scene, &CompanionSceneModel::selectedPackChanged, this, [this] {
        if (m_parts.scene.selectedPack())
            refreshManifestCache();
        Q_EMIT contentChanged();
    });
    for (auto signal :
         {&CompanionSceneModel::companionSceneChanged, &CompanionSceneModel::companionAnimationNameChanged,
          &CompanionSceneModel::stateChanged})
        connect(&scene, signal, this, &CompanionInspectorModel::contentChanged);
    connect(&parts.menu, &MenuRoutingModel::menuGlassDepthChanged, this,
            &CompanionInspectorModel::glassDepthChanged);
    connect(&parts.stage, &DesktopStageModel::desktopRenderClockPowerSavingEnabledChanged, this,
            &CompanionInspectorModel::powerSavingChanged);
}

QString CompanionInspectorModel::companionName() const
{
    return m_parts.chat.companionName();
}

double CompanionInspectorModel::glassDepth() const
{
    return m_parts.menu.menuGlassDepth();
}

bool CompanionInspectorModel::hasPack() const
{
    return m_parts.scene.selectedPack() != nullptr;
}

bool CompanionInspectorModel::hasAnimationManifest() const
{
    const CompanionPack* pack = m_parts.scene.selectedPack();
    return pack && pack->manifest().animations.has_value();
}

QList<InspectorChipGroup> CompanionInspectorModel::animationFamilies() const
{
    if (!hasAnimationManifest())
        return {};
    return asList(
        CompanionInspectorSections::animationFamilies(*m_parts.scene.selectedPack()->manifest().animations));
}

QList<InspectorChipGroup> CompanionInspectorModel::behaviorFamilies() const
{
    const CompanionPack* pack = m_parts.scene.selectedPack();
    return pack ? asList(CompanionInspectorSections::behaviorFamilies(pack->manifest().behaviors))
                : QList<InspectorChipGroup>();
}

bool CompanionInspectorModel::hasMouth() const
{
    const CompanionPack* pack = m_parts.scene.selectedPack();
    return pack && pack->manifest().mouth.has_value();
}

QList<InspectorMouthShape> CompanionInspectorModel::mouthShapes() const
{
    QList<InspectorMouthShape> shapes;
    if (hasMouth())
        for (const auto& shape : m_parts.scene.selectedPack()->manifest().mouth->shapes)
            shapes.append({shape.shape, shape.animation});
    return shapes;
}

QList<InspectorChipEntry> CompanionInspectorModel::unmapped() const
{
    const CompanionPack* pack = m_parts.scene.selectedPack();
    const auto& scene = m_parts.scene.companionScene();
    if (!pack || !scene)
        return {};
    QList<InspectorChipEntry> chips;
    for (const QString& name : CompanionInspectorSections::unmappedSkeletonAnimations(
             scene->runtimeAnimationNames(), manifestAnimationNames()))
        chips.append({name, CompanionInspectorAnimationLabelFormatter::displayLabel(name, pack->id()), name});
    return chips;
}

bool CompanionInspectorModel::hasExpressions() const
{
    const CompanionPack* pack = m_parts.scene.selectedPack();
    return pack && pack->manifest().expressions.has_value();
}

QList<InspectorChipEntry> CompanionInspectorModel::expressions() const
{
    if (!hasExpressions())
        return {};
    const auto& expressions = *m_parts.scene.selectedPack()->manifest().expressions;
    return {{QStringLiteral("happy"), QStringLiteral("Happy"), expressions.happy},
            {QStringLiteral("sad"), QStringLiteral("Sad"), expressions.sad},
            {QStringLiteral("angry"), QStringLiteral("Angry"), expressions.angry}};
}

QList<InspectorChipGroup> CompanionInspectorModel::overlays() const
{
    if (!hasAnimationManifest())
        return {};
    QList<InspectorChipGroup> rows;
    for (const auto& overlay : m_parts.scene.selectedPack()->manifest().animations->overlays)
        rows.append({overlay.baseAnimationName, CompanionInspectorSections::overlayTrackAnimations(overlay)});
    return rows;
}

QStringList CompanionInspectorModel::moods() const
{
    QStringList moods;
    for (int mood = int(CompanionEmotionMood::neutral); mood <= int(CompanionEmotionMood::affectionate);
         ++mood)
        moods.append(rawValue(CompanionEmotionMood(mood)));
    return moods;
}

QString CompanionInspectorModel::activeMood() const
{
    const CompanionEmotionState& emotion = m_parts.scene.state().emotion;
    return emotion.isNeutral(m_parts.clock.now()) ? QString() : rawValue(emotion.mood);
}

QStringList CompanionInspectorModel::reactions() const
{
    QStringList intents;
    for (const CompanionReactionIntent intent : CompanionReactionCatalog::orderedIntents)
        intents.append(rawValue(intent));
    return intents;
}

QList<InspectorInfoRow> CompanionInspectorModel::packInfo() const
{
    const CompanionPack* pack = m_parts.scene.selectedPack();
    if (!pack)
        return {};
    const auto& scene = m_parts.scene.companionScene();
    const std::optional<int> skeleton =
        scene ? std::optional<int>(int(scene->runtimeAnimationNames().size())) : std::nullopt;
    return CompanionInspectorSections::packInfoRows(pack->manifest(), skeleton,
                                                    int(manifestAnimationNames().size()));
}

QString CompanionInspectorModel::playingAnimation() const
{
    return m_parts.scene.companionAnimationName().value_or(QString());
}

void CompanionInspectorModel::setAnimationLoops(bool loops)
{
    if (m_animationLoops == loops)
        return;
    m_animationLoops = loops;
    Q_EMIT animationLoopsChanged();
}

bool CompanionInspectorModel::powerSaving() const
{
    return m_parts.stage.desktopRenderClockPowerSavingEnabled();
}

void CompanionInspectorModel::setPowerSaving(bool enabled)
{
    m_parts.stage.setDesktopRenderClockPowerSavingEnabled(enabled);
}

QSet<QString> CompanionInspectorModel::manifestAnimationNames() const
{
    const CompanionPack* pack = m_parts.scene.selectedPack();
    if (!pack)
        return {};
    if (m_cachedPackID == pack->id())
        return m_cachedNames;
    return CompanionInspectorSections::manifestAnimationNames(pack->manifest());
}

void CompanionInspectorModel::refreshManifestCache()
{
    const CompanionPack* pack = m_parts.scene.selectedPack();
    if (!pack || m_cachedPackID == pack->id())
        return;
    m_cachedNames = CompanionInspectorSections::manifestAnimationNames(pack->manifest());
    m_cachedPackID = pack->id();
}

void CompanionInspectorModel::toggleSection(const QString& title)
{
    if (!m_expandedSections.removeOne(title))
        m_expandedSections.append(title);
    Q_EMIT expandedSectionsChanged();
}

void CompanionInspectorModel::playAnimation(const QString& animation)
{
    m_parts.inspector.inspectorPlayAnimation(animation, m_animationLoops);
}

void CompanionInspectorModel::playExpression(const QString& animation)
{
    m_parts.inspector.inspectorPlayAnimation(animation, false);
}

QColor CompanionInspectorModel::moodAccent(const QString& mood) const
{
    switch (fromRawValue<CompanionEmotionMood>(mood).value_or(CompanionEmotionMood::neutral)) {
    case CompanionEmotionMood::neutral:
        return {};
    case CompanionEmotionMood::happy:
        return PlumoraChrome::warmTint();
    case CompanionEmotionMood::sad:
        return PlumoraChrome::accentB();
    case CompanionEmotionMood::excited:
        return QColor::fromRgbF(1.0f, 0.62f, 0.2f);
    case CompanionEmotionMood::curious:
        return QColor::fromRgbF(0.55f, 0.8f, 0.85f);
    case CompanionEmotionMood::empathetic:
        return QColor::fromRgbF(0.95f, 0.55f, 0.65f);
    case CompanionEmotionMood::surprised:
        return QColor::fromRgbF(0.85f, 0.7f, 0.95f);
    case CompanionEmotionMood::thinking:
        return QColor::fromRgbF(0.65f, 0.7f, 0.85f);
    case CompanionEmotionMood::angry:
        return PlumoraChrome::destructiveTint();
    case CompanionEmotionMood::tired:
        return QColor::fromRgbF(0.6f, 0.5f, 0.8f);
    case CompanionEmotionMood::shy:
        return QColor::fromRgbF(0.9f, 0.6f, 0.7f);
    case CompanionEmotionMood::playful:
        return PlumoraChrome::accentA();
    case CompanionEmotionMood::affectionate:
        return QColor::fromRgbF(0.95f, 0.45f, 0.55f);
    }
    return {};
}

void CompanionInspectorModel::chooseEmotion(const QString& mood, bool wasActive)
{
    if (wasActive)
        m_parts.inspector.inspectorSetEmotion(CompanionEmotionMood::neutral, 0.0);
    else
        m_parts.inspector.inspectorSetEmotion(mood, 1.0);
}

void CompanionInspectorModel::triggerReaction(const QString& intent)
{
    m_parts.inspector.inspectorTriggerReaction(intent);
}

void CompanionInspectorModel::close()
{
    if (m_parts.menu.inspectorPresented())
        m_parts.menu.setInspectorPresented(false);
}

} // namespace plumora
