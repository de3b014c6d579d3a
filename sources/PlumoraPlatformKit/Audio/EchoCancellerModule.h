#pragma once

#include "PlumoraAppSupport/OnDemandModule.h"

namespace plumora {

class EchoProcessingLibrary;

// The module that holds WebRTC's audio processing (EchoProcessingLibrary), loaded when the first
// echo canceller is made. Used from one thread.
class EchoCancellerModule
{
public:
    // The module's file below the folder of the program's executable, in the build tree as in
    // an installed tree.
    static constexpr auto relativePath = "../lib/fablewisp/echo-webrtc.so";
    static QString defaultPath() { return OnDemandModule::besideProgram(relativePath); }

    explicit EchoCancellerModule(QString path);

    // None when the module cannot be loaded, and then loadError() says why.
    EchoProcessingLibrary* library();
    const QString& loadError() const { return m_module.error(); }

private:
    OnDemandModule m_module;
};

} // namespace plumora
