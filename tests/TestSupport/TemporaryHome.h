#pragma once

#include "PlumoraAppSupport/AppPaths.h"
#include "TestSupport/SavedEnvironment.h"

#include <QTemporaryDir>

namespace plumora::testing {

// Points HOME and the XDG folders into a fresh temporary folder for the lifetime of the
// object, and restores the previous environment afterwards.
class TemporaryHome
{
public:
    TemporaryHome();
    TemporaryHome(const TemporaryHome&) = delete;
    TemporaryHome& operator=(const TemporaryHome&) = delete;

    QString path() const { return m_dir.path(); }
    // The program's folders as production would compute them in this home.
    AppPaths paths() const { return AppPaths::fromEnvironment(); }

private:
    void set(const char* name, const QString& value);

    QTemporaryDir m_dir;
    // Declared last, so the variables are back before the folder goes.
    SavedEnvironment m_saved;
};

} // namespace plumora::testing
