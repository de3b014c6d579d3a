#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace plumora {

class AppSettingsModel;
class CompanionSceneModel;
class CompanionSpeechController;
class CompanionVoiceOutputControl;
class DesktopStageModel;
class PlacementModel;
class TalkativenessModel;

// The developer tab's "Companion Tuning" card: the figure's size, its talkativeness and how
// often it speaks, each read from its owner on every change and written through the owner's
// setter, which may refuse (the slider then snaps back to what the owner holds). Main thread.
class DeveloperTuningCardModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the developer page's parts")
    Q_PROPERTY(double scale READ scale NOTIFY scaleChanged)
    Q_PROPERTY(double scaleLower READ scaleLower CONSTANT)
    Q_PROPERTY(double scaleUpper READ scaleUpper CONSTANT)
    // "150%" for a scale of 1.5.
    Q_PROPERTY(QString sizeValueText READ sizeValueText NOTIFY scaleChanged)
    Q_PROPERTY(QString sizeAccessibilityValue READ sizeAccessibilityValue NOTIFY scaleChanged)
    Q_PROPERTY(int sizeLegendIndex READ sizeLegendIndex NOTIFY scaleChanged)
    Q_PROPERTY(QList<QString> sizeLegend READ sizeLegend CONSTANT)

    Q_PROPERTY(double talkativeness READ talkativeness NOTIFY talkativenessChanged)
    Q_PROPERTY(QString talkativenessName READ talkativenessName NOTIFY talkativenessChanged)
    Q_PROPERTY(int talkativenessLegendIndex READ talkativenessLegendIndex NOTIFY talkativenessChanged)
    Q_PROPERTY(QList<QString> talkativenessLegend READ talkativenessLegend CONSTANT)

    Q_PROPERTY(double voiceFrequency READ voiceFrequency NOTIFY voiceFrequencyChanged)
    Q_PROPERTY(QString voiceFrequencyName READ voiceFrequencyName NOTIFY voiceFrequencyChanged)
    Q_PROPERTY(int voiceLegendIndex READ voiceLegendIndex NOTIFY voiceFrequencyChanged)
    Q_PROPERTY(QList<QString> voiceFrequencyLegend READ voiceFrequencyLegend CONSTANT)
    // Voice replies are on and the selected companion has a voice: "Speaks" takes the active tint.
    Q_PROPERTY(bool voiceAudible READ voiceAudible NOTIFY voiceAudibleChanged)

public:
    // All outlive the card.
    struct Parts
    {
        const DesktopStageModel& stage;
        PlacementModel& placement;
        TalkativenessModel& talkativeness;
        const AppSettingsModel& settings;
        CompanionVoiceOutputControl& voiceOutput;
        const CompanionSpeechController& speech;
        const CompanionSceneModel& scene;
    };

    explicit DeveloperTuningCardModel(const Parts& parts, QObject* parent = nullptr);

    double scale() const;
    double scaleLower() const;
    double scaleUpper() const;
    QString sizeValueText() const;
    QString sizeAccessibilityValue() const;
    int sizeLegendIndex() const;
    QStringList sizeLegend() const;

    double talkativeness() const;
    QString talkativenessName() const;
    int talkativenessLegendIndex() const;
    QStringList talkativenessLegend() const;

    double voiceFrequency() const;
    QString voiceFrequencyName() const;
    int voiceLegendIndex() const;
    QStringList voiceFrequencyLegend() const;
    bool voiceAudible() const;

    Q_INVOKABLE void setScale(double scale);
    Q_INVOKABLE void setTalkativeness(double value);
    Q_INVOKABLE void setVoiceFrequency(double value);

Q_SIGNALS:
    void scaleChanged();
    void talkativenessChanged();
    void voiceFrequencyChanged();
    void voiceAudibleChanged();

private:
    Parts m_parts;
};

} // namespace plumora
