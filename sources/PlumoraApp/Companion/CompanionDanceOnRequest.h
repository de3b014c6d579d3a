#pragma once

#include "PlumoraApp/Companion/CompanionAnimationServices.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace plumora {

class PlumoraDiagnosticsStore;

// The dance the user asks for in chat: the pack's signature dance, else its music moment,
// played from the start while the figure stands free on the desktop, with a presence line and
// holds that keep other reactions off until it has played. A busy or absent figure does nothing.
// Main thread.
class CompanionDanceOnRequest : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("handed in by the app model")

public:
    // `diagnostics` (may be null) outlives the part.
    CompanionDanceOnRequest(CompanionAnimationServices services, PlumoraDiagnosticsStore* diagnostics,
                            QObject* parent = nullptr);

    // How long other reactions stay off after the dance: none (the old expiry stays) for a
    // looping playback with neither a one-shot part nor overlays.
    static std::optional<double> responseHoldSeconds(std::optional<double> oneShotDuration, bool loops,
                                                     bool hasOverlayTracks);
    // The selected pack's dance, when it names one and a desktop scene is loaded (the scene is
    // not asked whether it has the clip).
    std::optional<QString> signatureDanceAnimationNameIfValid() const;
    Q_INVOKABLE void performDanceOnRequest();

private:
    bool figureIsFree() const;

    CompanionAnimationServices m_services;
    PlumoraDiagnosticsStore* m_diagnostics;
};

} // namespace plumora
