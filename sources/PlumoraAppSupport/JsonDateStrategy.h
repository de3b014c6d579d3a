#pragma once

namespace plumora {

// How the dates inside a record are written. The user defaults keep seconds since 2001; a
// backend table that carries the same records whole keeps them as text.
enum class JsonDateStrategy {
    // Seconds since 2001-01-01 00:00:00 UTC as a JSON number, with fraction.
    secondsSinceReference,
    // "yyyy-MM-ddTHH:mm:ss.SSS" in UTC without a zone; read with or without the fraction.
    utcMillisecondText,
};

} // namespace plumora
