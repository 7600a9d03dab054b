#pragma once
// Writing sounds through libsndfile: 16-bit PCM WAV or Ogg Vorbis.

#include <string>

#include "recipes.h"

namespace soundgen {

// Writes through a temporary name, so an interrupted run never leaves a truncated file.
// Throws std::runtime_error naming the file on failure.
void WriteSound(const std::string& file, const Sound& sound, int rate, const std::string& format);

}  // namespace soundgen
