#pragma once

#include "PlumoraAppSupport/OnDemandModule.h"
#include "PlumoraPlatformKit/Speech/KeywordSpotterLibrarySource.h"

namespace plumora {

// The module that spots the wake word with PocketSphinx (KeywordSpotterLibrary), loaded when
// the wake word first listens. Used from the main thread; the library it answers may then be
// called from any thread.
class KeywordSpotterModule final : public KeywordSpotterLibrarySource
{
public:
    // The module's file below the folder of the program's executable, in the build tree as in
    // an installed tree.
    static constexpr auto relativePath = "../lib/fablewisp/wake-sphinx.so";
    static QString defaultPath() { return OnDemandModule::besideProgram(relativePath); }

    explicit KeywordSpotterModule(QString path);

    // None when the module cannot be loaded, and then loadError() says why.
    KeywordSpotterLibrary* library() override;
    const QString& loadError() const { return m_module.error(); }

private:
    OnDemandModule m_module;
};

} // namespace plumora
