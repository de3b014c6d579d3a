#pragma once

#include "PlumoraAppSupport/OnDemandModule.h"

namespace plumora {

class CalendarServiceLibrary;

// The module that reads and writes the desktop's calendars (CalendarServiceLibrary), loaded at
// the first calendar read or task added. Used from the main thread; the library it answers may
// then be called from any thread.
class CalendarServiceModule
{
public:
    // The module's file below the folder of the program's executable, in the build tree as in
    // an installed tree.
    static constexpr auto relativePath = "../lib/fablewisp/calendar-eds.so";
    static QString defaultPath() { return OnDemandModule::besideProgram(relativePath); }

    explicit CalendarServiceModule(QString path);

    // None when the module cannot be loaded, and then loadError() says why.
    CalendarServiceLibrary* library();
    const QString& loadError() const { return m_module.error(); }

private:
    OnDemandModule m_module;
};

} // namespace plumora
