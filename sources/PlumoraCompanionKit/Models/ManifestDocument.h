#pragma once

#include "PlumoraAppSupport/Json.h"

#include <QByteArray>

namespace plumora::manifest {

// Parses the whole bytes of a pack document as strict JSON (no comments, no trailing commas,
// no NaN literals). Malformed text throws a JsonDecodeError whose reason begins
// "malformed JSON". The top-level kind is left to the record's decoder.
Json parseDocument(const QByteArray& bytes);

} // namespace plumora::manifest
