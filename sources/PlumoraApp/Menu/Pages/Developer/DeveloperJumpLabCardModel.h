#pragma once

#include <QList>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace plumora {

class CompanionSceneModel;
class DesktopChatModel;
class DesktopDevTestJump;
class DesktopJumpLab;
class Pasteboard;

// One slider row of the jump lab as the card draws it.
struct DeveloperJumpLabSlider
{
    Q_GADGET
    QML_VALUE_TYPE(developerJumpLabSlider)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    // "0.45s", "1.00×".
    Q_PROPERTY(QString valueText MEMBER valueText CONSTANT)
    Q_PROPERTY(QList<QString> legend MEMBER legend CONSTANT)
    Q_PROPERTY(int legendIndex MEMBER legendIndex CONSTANT)
    Q_PROPERTY(double value MEMBER value CONSTANT)
    Q_PROPERTY(double lower MEMBER lower CONSTANT)
    Q_PROPERTY(double upper MEMBER upper CONSTANT)
    // 0, 1 or 2: the menu's accent A, B or C.
    Q_PROPERTY(int accent MEMBER accent CONSTANT)
    // The row's place, handed back when it moves.
    Q_PROPERTY(int index MEMBER index CONSTANT)

public:
    QString title;
    QString valueText;
    QList<QString> legend;
    int legendIndex = 0;
    double value = 0;
    double lower = 0;
    double upper = 1;
    int accent = 0;
    int index = 0;

    bool operator==(const DeveloperJumpLabSlider&) const = default;
};

// The developer tab's "Jump Lab": the selected pack's eight Dock-hop values, edited live on the
// jump lab, the test and repeating hops, the manifest snippet of the edited values (copied to the
// clipboard on request) and the way back to the pack's authored values. The lab is synced to the
// selected pack while the card shows; the repeating hop stops when it goes. Main thread.
class DeveloperJumpLabCardModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the developer page's parts")
    // The view sets it while the card shows.
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)
    // "Perfect the Jump — Mochi".
    Q_PROPERTY(QString headline READ headline NOTIFY companionChanged)
    Q_PROPERTY(bool onDesktop READ onDesktop NOTIFY companionChanged)
    Q_PROPERTY(bool isLooping READ isLooping NOTIFY isLoopingChanged)
    Q_PROPERTY(QList<plumora::DeveloperJumpLabSlider> sliders READ sliders NOTIFY valuesChanged)
    Q_PROPERTY(int sliderCount READ sliderCount CONSTANT)
    // The values differ from the pack's authored ones: the reset tile shows.
    Q_PROPERTY(bool edited READ edited NOTIFY valuesChanged)
    Q_PROPERTY(QString manifestSnippet READ manifestSnippet NOTIFY valuesChanged)

public:
    // All outlive the card.
    struct Parts
    {
        DesktopDevTestJump& devTestJump;
        const CompanionSceneModel& scene;
        const DesktopChatModel& chat;
        Pasteboard& pasteboard;
    };

    explicit DeveloperJumpLabCardModel(const Parts& parts, QObject* parent = nullptr);

    bool active() const { return m_active; }
    void setActive(bool active);

    QString headline() const;
    bool onDesktop() const;
    bool isLooping() const;
    QList<DeveloperJumpLabSlider> sliders() const;
    int sliderCount() const;
    bool edited() const;
    QString manifestSnippet() const;

    // The slider of row `index` moved to `value`; written as it comes, neither clamped nor rounded.
    Q_INVOKABLE void setValue(int index, double value);
    Q_INVOKABLE void triggerJump();
    Q_INVOKABLE void toggleLoop();
    Q_INVOKABLE void copyManifestValues();
    Q_INVOKABLE void resetToAuthored();

Q_SIGNALS:
    void activeChanged();
    void companionChanged();
    void isLoopingChanged();
    void valuesChanged();

private:
    DesktopJumpLab& lab() const;
    void syncToSelectedPack();

    Parts m_parts;
    bool m_active = false;
};

} // namespace plumora
