#include "PlumoraApp/Menu/Pages/Developer/DeveloperJumpLabCardModel.h"

#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopDevTestJump.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopJumpLab.h"
#include "PlumoraApp/Menu/Pages/Developer/DeveloperJumpLabReadouts.h"
#include "PlumoraPlatformKit/Pasteboard/Pasteboard.h"

namespace plumora {

DeveloperJumpLabCardModel::DeveloperJumpLabCardModel(const Parts& parts, QObject* parent)
    : QObject(parent), m_parts(parts)
{
    DesktopJumpLab& jumpLab = lab();
    connect(&jumpLab, &DesktopJumpLab::valuesChanged, this, &DeveloperJumpLabCardModel::valuesChanged);
    connect(&jumpLab, &DesktopJumpLab::authoredChanged, this, &DeveloperJumpLabCardModel::valuesChanged);
    connect(&jumpLab, &DesktopJumpLab::isLoopingChanged, this, &DeveloperJumpLabCardModel::isLoopingChanged);
    connect(&m_parts.scene, &CompanionSceneModel::stateChanged, this,
            &DeveloperJumpLabCardModel::companionChanged);
    connect(&m_parts.scene, &CompanionSceneModel::selectedPackChanged, this, [this] {
        Q_EMIT companionChanged();
        // Only while shown: a pack chosen with the card away is seeded when it shows again.
        if (m_active)
            syncToSelectedPack();
        // The snippet names the new pack's clips even where the values stay the same.
        Q_EMIT valuesChanged();
    });
}

DesktopJumpLab& DeveloperJumpLabCardModel::lab() const
{
    return *m_parts.devTestJump.jumpLab();
}

void DeveloperJumpLabCardModel::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    if (m_active)
        syncToSelectedPack();
    else
        m_parts.devTestJump.setDevJumpLoopEnabled(false);
    Q_EMIT activeChanged();
}

void DeveloperJumpLabCardModel::syncToSelectedPack()
{
    lab().syncToPack(m_parts.scene.selectedPack());
}

QString DeveloperJumpLabCardModel::headline() const
{
    return QStringLiteral("Perfect the Jump \u2014 ") + m_parts.chat.companionName();
}

bool DeveloperJumpLabCardModel::onDesktop() const
{
    return m_parts.scene.activePlacement() == CompanionPlacement::desktop;
}

bool DeveloperJumpLabCardModel::isLooping() const
{
    return lab().isLooping();
}

QList<DeveloperJumpLabSlider> DeveloperJumpLabCardModel::sliders() const
{
    const DesktopJumpLab::Values& values = lab().values();
    QList<DeveloperJumpLabSlider> rows;
    int index = 0;
    for (const DeveloperJumpLabReadouts::Slider& slider : DeveloperJumpLabReadouts::sliders) {
        const double value = values.*slider.field;
        rows.append(DeveloperJumpLabSlider{
            .title = QString::fromUtf8(slider.title),
            .valueText = DeveloperJumpLabReadouts::valueText(value, QString::fromUtf8(slider.unit)),
            .legend = {QString::fromUtf8(slider.belowMiddle), QString::fromUtf8(slider.fromMiddle)},
            .legendIndex = DeveloperJumpLabReadouts::legendIndex(value, slider.lower, slider.upper),
            .value = value,
            .lower = slider.lower,
            .upper = slider.upper,
            .accent = slider.accent,
            .index = index++});
    }
    return rows;
}

int DeveloperJumpLabCardModel::sliderCount() const
{
    return int(DeveloperJumpLabReadouts::sliders.size());
}

bool DeveloperJumpLabCardModel::edited() const
{
    return lab().values() != lab().authored();
}

QString DeveloperJumpLabCardModel::manifestSnippet() const
{
    return lab().manifestSnippet(m_parts.scene.selectedPack());
}

void DeveloperJumpLabCardModel::setValue(int index, double value)
{
    if (index < 0 || index >= int(DeveloperJumpLabReadouts::sliders.size()))
        return;
    DesktopJumpLab::Values values = lab().values();
    values.*DeveloperJumpLabReadouts::sliders[std::size_t(index)].field = value;
    lab().setValues(values);
}

void DeveloperJumpLabCardModel::triggerJump()
{
    m_parts.devTestJump.devTriggerJump();
}

void DeveloperJumpLabCardModel::toggleLoop()
{
    m_parts.devTestJump.setDevJumpLoopEnabled(!lab().isLooping());
}

void DeveloperJumpLabCardModel::copyManifestValues()
{
    m_parts.pasteboard.setText(manifestSnippet());
}

void DeveloperJumpLabCardModel::resetToAuthored()
{
    lab().setValues(lab().authored());
}

} // namespace plumora
