#pragma once

#include "PlumoraPlatformKit/Calendar/TaskStore.h"

// libical-glib's type, kept out of the kit's public headers' users.
typedef struct _ICalComponent ICalComponent;

namespace plumora::ICalTaskWriting {

// A new VTODO for the entry, with its own UID and stamp `now`: the title as SUMMARY, unchanged;
// the due time, if any, as a UTC DUE to the second. The caller owns the reference.
ICalComponent* todo(const TaskEntry& entry, const QDateTime& now);

} // namespace plumora::ICalTaskWriting
