#pragma once

#include <QByteArray>

#include <string>
#include <vector>

namespace plumora::packgen {

// Short synthesised sound cues as 16-bit mono WAV data; the same name always gives the same bytes.
// Known names: "footstep", "hop", "land", "scubbaaa", "music".
QByteArray synthesiseSound(const std::string& name);

// The samples (-1 to 1, mono, at soundSampleRate()) of a longer tune, for an encoder to store.
// Known names: "brainrot_music".
std::vector<double> synthesiseTune(const std::string& name);
int soundSampleRate();

} // namespace plumora::packgen
