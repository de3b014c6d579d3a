#pragma once

#include "PlumoraAppSupport/OnDemandModule.h"

namespace plumora {

class SpeechDecoderLibrary;

// The module that decodes speech with PocketSphinx (SpeechDecoderLibrary), loaded at the first
// recognition. Used from the main thread; the library it answers may then be called from any
// thread.
class SpeechRecognitionModule
{
public:
    // The module's file below the folder of the program's executable, in the build tree as in
    // an installed tree.
    static constexpr auto relativePath = "../lib/fablewisp/speech-sphinx.so";
    static QString defaultPath() { return OnDemandModule::besideProgram(relativePath); }

    explicit SpeechRecognitionModule(QString path);

    const QString& path() const { return m_module.path(); }
    // The module's file is there (it is not loaded to know).
    bool isPresent() const;
    // None when the module cannot be loaded, and then loadError() says why.
    SpeechDecoderLibrary* library();
    const QString& loadError() const { return m_module.error(); }

private:
    OnDemandModule m_module;
};

} // namespace plumora
