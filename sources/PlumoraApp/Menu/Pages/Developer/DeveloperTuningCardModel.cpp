#include "PlumoraApp/Menu/Pages/Developer/DeveloperTuningCardModel.h"

#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Desktop/Placement/PlacementModel.h"
#include "PlumoraApp/Desktop/Responses/TalkativenessModel.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Menu/Pages/Developer/DeveloperTuningReadouts.h"
#include "PlumoraApp/Presentation/DesktopScalePresets.h"
#include "PlumoraApp/Settings/AppSettingsModel.h"
#include "PlumoraApp/Speech/CompanionSpeechController.h"
#include "PlumoraApp/Speech/CompanionVoiceOutputControl.h"

namespace plumora {

DeveloperTuningCardModel::DeveloperTuningCardModel(const Parts& parts, QObject* parent)
    : QObject(parent), m_parts(parts)
{
    connect(&parts.stage, &DesktopStageModel::desktopCompanionScaleChanged, this,
            &DeveloperTuningCardModel::scaleChanged);
    connect(&parts.talkativeness, &TalkativenessModel::companionTalkativenessChanged, this,
            &DeveloperTuningCardModel::talkativenessChanged);
    connect(&parts.settings, &AppSettingsModel::companionVoiceFrequencyChanged, this,
            &DeveloperTuningCardModel::voiceFrequencyChanged);
    connect(&parts.settings, &AppSettingsModel::voiceResponsesEnabledChanged, this,
            &DeveloperTuningCardModel::voiceAudibleChanged);
    connect(&parts.scene, &CompanionSceneModel::selectedPackChanged, this,
            &DeveloperTuningCardModel::voiceAudibleChanged);
}

double DeveloperTuningCardModel::scale() const
{
    return m_parts.stage.desktopCompanionScale();
}

double DeveloperTuningCardModel::scaleLower() const
{
    return DesktopScalePresets::desktopScaleRange().lower;
}

double DeveloperTuningCardModel::scaleUpper() const
{
    return DesktopScalePresets::desktopScaleRange().upper;
}

QString DeveloperTuningCardModel::sizeValueText() const
{
    return DeveloperTuningReadouts::sizeValueText(scale());
}

QString DeveloperTuningCardModel::sizeAccessibilityValue() const
{
    return DeveloperTuningReadouts::sizeAccessibilityValue(scale());
}

int DeveloperTuningCardModel::sizeLegendIndex() const
{
    return DeveloperTuningReadouts::sizeLegendIndex(scale(), scaleLower(), scaleUpper());
}

QStringList DeveloperTuningCardModel::sizeLegend() const
{
    return DeveloperTuningReadouts::sizeLegend();
}

double DeveloperTuningCardModel::talkativeness() const
{
    return m_parts.talkativeness.companionTalkativeness();
}

QString DeveloperTuningCardModel::talkativenessName() const
{
    return DeveloperTuningReadouts::talkativenessName(m_parts.talkativeness.talkativenessLevel());
}

int DeveloperTuningCardModel::talkativenessLegendIndex() const
{
    return DeveloperTuningReadouts::rank(m_parts.talkativeness.talkativenessLevel());
}

QStringList DeveloperTuningCardModel::talkativenessLegend() const
{
    return DeveloperTuningReadouts::talkativenessLegend();
}

double DeveloperTuningCardModel::voiceFrequency() const
{
    return m_parts.settings.companionVoiceFrequency();
}

QString DeveloperTuningCardModel::voiceFrequencyName() const
{
    return DeveloperTuningReadouts::voiceFrequencyName(
        CompanionVoiceFrequencyLevels::resolve(voiceFrequency()));
}

int DeveloperTuningCardModel::voiceLegendIndex() const
{
    return DeveloperTuningReadouts::rank(CompanionVoiceFrequencyLevels::resolve(voiceFrequency()));
}

QStringList DeveloperTuningCardModel::voiceFrequencyLegend() const
{
    return DeveloperTuningReadouts::voiceFrequencyLegend();
}

bool DeveloperTuningCardModel::voiceAudible() const
{
    return m_parts.settings.voiceResponsesEnabled() && m_parts.speech.selectedPackVoiceProfile().has_value();
}

void DeveloperTuningCardModel::setScale(double scale)
{
    m_parts.placement.setDesktopScale(scale, false);
    // A refused or ignored change leaves the owner's value: the slider reads it back.
    Q_EMIT scaleChanged();
}

void DeveloperTuningCardModel::setTalkativeness(double value)
{
    m_parts.talkativeness.setCompanionTalkativeness(value);
    Q_EMIT talkativenessChanged();
}

void DeveloperTuningCardModel::setVoiceFrequency(double value)
{
    m_parts.voiceOutput.setCompanionVoiceFrequency(value);
    Q_EMIT voiceFrequencyChanged();
}

} // namespace plumora
