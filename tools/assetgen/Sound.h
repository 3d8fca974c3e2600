#pragma once
// Spoken Hebrew clips (espeak-ng reading its own phoneme notation) and synthesised jingles (sox),
// trimmed, normalised and encoded to MP3 with lame. The tools give the same bytes for the same input.
#include <nlohmann/json.hpp>
#include <string>

#include "assetgen/Util.h"

namespace assetgen {

using json = nlohmann::json;

// One voice for every spoken clip, so the app speaks with one friendly voice.
struct Voice {
  std::string voice = "he+f4";
  int pitch = 60;       // espeak-ng 0..99
  int speed = 140;      // words per minute
  int amplitude = 120;  // espeak-ng 0..200
  int wordGap = 1;      // in units of 10 ms
  int sampleRate = 22050;
  int bitrate = 64;     // kbit/s, mono
  json toJson() const;
};

Voice parseVoice(const json& value);  // throws Error

// Checks an entry's "say"/"phonemes" or "synth"; throws Error naming the fault.
void checkSound(const json& entry);

// Makes the MP3 bytes of a checked entry, using scratch files in workDir.
std::string makeSound(const json& entry, const Voice& voice, const fs::path& workDir);

}  // namespace assetgen
