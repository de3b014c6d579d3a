#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace plumora {

class AccessibilitySettings;

// The desktop's reduce-motion, reduce-transparency and differentiate-without-colour settings as
// every view reads them (`PlumoraAccessibility.reduceMotion`). The process follows one settings
// source, handed over at start; until then, and without one, all read as off.
class PlumoraAccessibility : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool reduceMotion READ reduceMotion NOTIFY reduceMotionChanged)
    Q_PROPERTY(bool reduceTransparency READ reduceTransparency NOTIFY reduceTransparencyChanged)
    Q_PROPERTY(
        bool differentiateWithoutColor READ differentiateWithoutColor NOTIFY differentiateWithoutColorChanged)

public:
    explicit PlumoraAccessibility(QObject* parent = nullptr);
    ~PlumoraAccessibility() override;

    // The settings every view follows from now on, in every QML engine; null leaves both off.
    static void follow(AccessibilitySettings* settings);

    bool reduceMotion() const { return m_reduceMotion; }
    bool reduceTransparency() const { return m_reduceTransparency; }
    bool differentiateWithoutColor() const { return m_differentiateWithoutColor; }

signals:
    void reduceMotionChanged();
    void reduceTransparencyChanged();
    void differentiateWithoutColorChanged();

private:
    void attach(AccessibilitySettings* settings);
    void apply(bool reduceMotion, bool reduceTransparency, bool differentiateWithoutColor);

    QMetaObject::Connection m_motionConnection;
    QMetaObject::Connection m_transparencyConnection;
    QMetaObject::Connection m_differentiateConnection;
    QMetaObject::Connection m_destroyedConnection;
    bool m_reduceMotion = false;
    bool m_reduceTransparency = false;
    bool m_differentiateWithoutColor = false;
};

} // namespace plumora
