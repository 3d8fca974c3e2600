/*
 * Checks sound entries given as JSON and makes MP3 bytes from them by running command-line tools
 * one after another. parseVoice and checkSound refuse bad values with an Error; makeSound reads
 * the same fields without repeating those checks, so its entry must have passed checkSound. Both
 * kinds of clip meet in final.wav: speech goes from espeak-ng through sox, while a jingle is
 * synthesised note by note, mixed and given its effects. lame then encodes that file. The steps
 * hand their results on as files with fixed names, so two calls running at once need different
 * work folders.
 */
#include "assetgen/Sound.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <set>
#include <string_view>

#include "assetgen/Process.h"

namespace assetgen {

json Voice::toJson() const {
  return json{{"voice", voice}, {"pitch", pitch}, {"speed", speed}, {"amplitude", amplitude},
              {"wordGap", wordGap}, {"sampleRate", sampleRate}, {"bitrate", bitrate}};
}

namespace {
// A missing key gives def without a range check. A value written as 64.0 is refused, because the
// JSON library keeps it as a floating-point number.
int intIn(const json& o, const char* key, int def, int lo, int hi) {
  if (!o.contains(key)) return def;
  if (!o[key].is_number_integer()) throw Error(std::string("\"") + key + "\" must be a whole number");
  const int v = o[key].get<int>();
  if (v < lo || v > hi)
    throw Error(std::string("\"") + key + "\" must be " + std::to_string(lo) + " to " + std::to_string(hi));
  return v;
}

// Callers bound the rate with intIn first and narrow it here, so 8000 passes the range there and
// fails this test.
bool validRate(int rate) { return rate == 22050 || rate == 44100 || rate == 24000 || rate == 48000 || rate == 16000; }

const std::set<std::string>& waves() {
  // checkSynth and makeSound recognise waves without a pitch by the text "noise" in their name; a
  // new pitchless wave under another name would be asked for a tone.
  static const std::set<std::string> w{"sine", "square", "triangle", "sawtooth", "trapezium", "exp", "pluck",
                                       "whitenoise", "pinknoise", "brownnoise"};
  return w;
}

// Effects a jingle may add after its notes are mixed; each takes only numbers as arguments.
const std::set<std::string>& effects() {
  static const std::set<std::string> e{"reverb", "echo", "echos", "chorus", "tremolo", "flanger", "phaser",
                                       "bass", "treble", "gain", "fade", "overdrive", "highpass", "lowpass",
                                       "tempo", "pitch", "vol"};
  return e;
}

std::string formatNumber(double v) {
  char buf[32];
  // Fixed notation with four decimals, so 0.06 becomes "0.0600" and no exponent reaches a tool's
  // arguments.
  std::snprintf(buf, sizeof buf, "%.4f", v);
  return buf;
}

// One pitch: a note name (C5, F#4, Bb3) or a frequency of 2 to 5 digits; returns the length read.
size_t pitchLength(const std::string& s, size_t i) {
  if (i < s.size() && s[i] >= 'A' && s[i] <= 'G') {
    size_t j = i + 1;
    if (j < s.size() && (s[j] == '#' || s[j] == 'b')) ++j;
    // 0 means no match: "F#4" gives 3, but "C9" gives 0 because octaves end at 8.
    return j < s.size() && s[j] >= '0' && s[j] <= '8' ? j + 1 - i : 0;
  }
  size_t j = i;
  while (j < s.size() && s[j] >= '0' && s[j] <= '9') ++j;
  return j - i >= 2 && j - i <= 5 ? j - i : 0;
}

// A pitch, or a sweep of two pitches joined by one of sox's sweep marks (- : + /).
bool isTone(const std::string& s) {
  const size_t first = pitchLength(s, 0);
  if (first == 0) return false;
  if (first == s.size()) return true;
  const char mark = s[first];
  if (mark != '-' && mark != ':' && mark != '+' && mark != '/') return false;
  return pitchLength(s, first + 1) == s.size() - first - 1;
}

// checkSynth calls this only for the errors it throws; makeSound calls it again for the text. Both
// therefore accept the same tones.
std::string toneText(const json& t) {
  if (t.is_number()) {
    const double f = t.get<double>();
    if (!(f > 0 && f < 20000)) throw Error("a tone's frequency must be between 0 and 20000 Hz");
    return formatNumber(f);
  }
  if (!t.is_string()) throw Error("a tone is a note name like \"C5\" or a frequency");
  const std::string s = t.get<std::string>();
  if (!isTone(s)) throw Error("bad tone \"" + s + "\" (a note like C5 or F#4, or a sweep C4-C6)");
  // sox reads note names as "%" semitones from A4 only with a prefix; name them in its own form.
  std::string out;
  // isTone has passed the string, so a letter here starts a note that has its octave digit.
  // Frequency digits and the sweep mark are copied as they stand, which leaves "300-3000"
  // unchanged.
  for (size_t i = 0; i < s.size();) {
    if (s[i] >= 'A' && s[i] <= 'G') {
      static const int semis[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
      int semi = semis[s[i] - 'A'];
      size_t j = i + 1;
      if (s[j] == '#') { ++semi; ++j; }
      else if (s[j] == 'b') { --semi; ++j; }
      const int octave = s[j] - '0';
      // Octaves start at C and A is 9 semitones above it, hence the - 9. C5 gives 12 + 0 - 9 = 3,
      // Bb3 gives -12 + 10 - 9 = -11, and the sweep C4-C6 becomes "%-9-%15".
      const int fromA4 = (octave - 4) * 12 + semi - 9;
      out += "%" + std::to_string(fromA4);
      i = j + 1;
    } else {
      out += s[i++];
    }
  }
  return out;
}

void checkSynth(const json& synth) {
  if (!synth.is_object()) throw Error("\"synth\" must be an object with \"notes\"");
  const int rate = intIn(synth, "rate", 44100, 8000, 48000);
  if (!validRate(rate)) throw Error("\"rate\" must be 16000, 22050, 24000, 44100 or 48000");
  // Called only for its check: makeSound reads the bitrate again and falls back to the voice's
  // bitrate, not to this 64.
  intIn(synth, "bitrate", 64, 32, 192);
  const json& notes = synth.value("notes", json());
  if (!notes.is_array() || notes.empty() || notes.size() > 200) throw Error("\"synth\" needs 1 to 200 \"notes\"");
  double end = 0;
  for (const json& n : notes) {
    if (!n.is_object()) throw Error("a note is an object {\"at\", \"dur\", \"tone\", \"wave\"}");
    const double at = n.value("at", 0.0), dur = n.value("dur", 0.0);
    if (!(at >= 0 && dur > 0 && dur <= 20)) throw Error("a note needs \"at\" >= 0 and 0 < \"dur\" <= 20 seconds");
    // Notes may overlap and come in any order, so the length is the latest end, not a sum: 2 s at
    // 0 and 3 s at 1 make 4 s.
    end = std::max(end, at + dur);
    const std::string wave = n.value("wave", "sine");
    if (!waves().count(wave)) throw Error("unknown wave \"" + wave + "\"");
    // A missing tone arrives as null, which toneText refuses; a noise wave's tone is neither
    // checked here nor used by makeSound.
    if (wave.find("noise") == std::string::npos) toneText(n.value("tone", json()));
    if (n.contains("gain") && !n["gain"].is_number()) throw Error("a note's \"gain\" is a number of dB");
  }
  if (end > 30) throw Error("a jingle longer than 30 seconds");
  if (synth.contains("effects")) {
    const json& list = synth["effects"];
    if (!list.is_array()) throw Error("\"effects\" is a list like [[\"reverb\", 30]]");
    for (const json& e : list) {
      // The name must be in the fixed list and the arguments numeric, because makeSound appends
      // them to sox's command line as they come.
      if (!e.is_array() || e.empty() || !e[0].is_string() || !effects().count(e[0].get<std::string>()))
        throw Error("unknown effect " + e.dump());
      for (size_t i = 1; i < e.size(); ++i)
        if (!e[i].is_number()) throw Error("effect arguments must be numbers: " + e.dump());
    }
  }
}

void checkSay(const json& entry) {
  // The caller must have seen that "say" exists, since indexing a const JSON object with a missing
  // key is undefined. The text only selects the spoken branch in makeSound; the phonemes are what
  // is read out.
  if (!entry["say"].is_string() || entry["say"].get<std::string>().empty())
    throw Error("\"say\" must be the Hebrew text that is spoken");
  if (!entry.contains("phonemes") || !entry["phonemes"].is_string())
    throw Error("a spoken clip needs \"phonemes\" in espeak-ng notation, like \"[[kol hakav'od]]\"");
  const std::string p = entry["phonemes"].get<std::string>();
  // The size test comes first because the last compare needs two characters to step back over; it
  // also refuses an empty "[[]]".
  bool ok = p.size() > 4 && p.compare(0, 2, "[[") == 0 && p.compare(p.size() - 2, 2, "]]") == 0;
  // Covers only what lies between the brackets. Brackets are not in the allowed set, so the text
  // cannot close the phoneme block early.
  for (size_t i = 2; ok && i + 2 < p.size(); ++i) {
    const char c = p[i];
    ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
         std::string_view("' ,.!?:;@&_^|#=*-").find(c) != std::string_view::npos;
  }
  if (!ok) throw Error("bad phonemes \"" + p + "\" (espeak-ng notation inside [[ ]])");
}

std::vector<std::string> lameArgs(int bitrate, const fs::path& in, const fs::path& out) {
  // No replay-gain analysis and no ID3 tag: nothing but the audio decides the bytes.
  return {"lame", "--quiet", "--noreplaygain", "-m", "m", "--cbr", "-b", std::to_string(bitrate), in.string(),
          out.string()};
}
}  // namespace

Voice parseVoice(const json& v) {
  if (!v.is_object()) throw Error("the voice is an object");
  Voice voice;
  if (v.contains("voice")) {
    if (!v["voice"].is_string()) throw Error("\"voice\" must be an espeak-ng voice name like \"he+f4\"");
    voice.voice = v["voice"].get<std::string>();
    const std::string& name = voice.voice;
    // "he" alone or "he+" with at least one character after it; the loop below checks that suffix
    // from index 3 and does not run for "he".
    bool ok = name == "he" || (name.size() > 3 && name.compare(0, 3, "he+") == 0);
    for (size_t i = 3; ok && i < name.size(); ++i)
      ok = std::isalnum(static_cast<unsigned char>(name[i])) || name[i] == '_';
    if (!ok) throw Error("\"voice\" must be the Hebrew voice, like \"he+f4\"");
  }
  voice.pitch = intIn(v, "pitch", voice.pitch, 0, 99);
  voice.speed = intIn(v, "speed", voice.speed, 80, 450);
  voice.amplitude = intIn(v, "amplitude", voice.amplitude, 0, 200);
  voice.wordGap = intIn(v, "wordGap", voice.wordGap, 0, 100);
  voice.sampleRate = intIn(v, "sampleRate", voice.sampleRate, 8000, 48000);
  if (!validRate(voice.sampleRate)) throw Error("\"sampleRate\" must be 16000, 22050, 24000, 44100 or 48000");
  voice.bitrate = intIn(v, "bitrate", voice.bitrate, 32, 192);
  return voice;
}

void checkSound(const json& entry) {
  const bool say = entry.contains("say"), synth = entry.contains("synth");
  // Equal flags mean both keys or neither, and both cases are refused.
  if (say == synth) throw Error("a sound has either \"say\" (with \"phonemes\") or \"synth\"");
  if (say) checkSay(entry);
  else checkSynth(entry["synth"]);
}

std::string makeSound(const json& entry, const Voice& voice, const fs::path& work) {
  fs::create_directories(work);
  const fs::path wav = work / "final.wav", mp3 = work / "final.mp3";
  int bitrate = voice.bitrate;
  if (entry.contains("say")) {
    const fs::path raw = work / "speech.wav";
    runTool({"espeak-ng", "-v", voice.voice, "-p", std::to_string(voice.pitch), "-s", std::to_string(voice.speed),
             "-a", std::to_string(voice.amplitude), "-g", std::to_string(voice.wordGap), "-w", raw.string(),
             entry["phonemes"].get<std::string>()});
    // Trim silence at both ends, lift to a common peak level, then leave a short breath around it.
    runTool({"sox", "-R", "-D", raw.string(), "-r", std::to_string(voice.sampleRate), wav.string(), "highpass", "70",
             "silence", "1", "0.02", "0.5%", "reverse", "silence", "1", "0.02", "0.5%", "reverse", "norm", "-1", "pad",
             "0.04", "0.12"});
  } else {
    // The default rate must match the one in checkSynth. The bitrate starts as the voice's, so
    // changing the voice's bitrate also changes jingles that set none.
    const json& synth = entry["synth"];
    const int rate = synth.value("rate", 44100);
    bitrate = synth.value("bitrate", bitrate);
    // -R makes sox's random numbers repeatable, which the noise waves need to give the same bytes
    // each time, and -D turns dithering off.
    std::vector<std::string> mixArgs{"sox", "-R", "-D", "-m"};
    int i = 0;
    for (const json& n : synth["notes"]) {
      const fs::path note = work / ("note" + std::to_string(i++) + ".wav");
      const double at = n.value("at", 0.0), dur = n.value("dur", 0.0);
      const std::string wave = n.value("wave", "sine");
      std::vector<std::string> args{"sox", "-R", "-D", "-n", "-r", std::to_string(rate), "-c", "1", note.string(),
                                    "synth", formatNumber(dur), wave};
      if (wave.find("noise") == std::string::npos) args.push_back(toneText(n["tone"]));
      // The fade-out is 0.06 s, or a third of a note shorter than 0.18 s: a note of 0.09 s fades
      // over 0.03 s.
      const double release = std::min(0.06, dur / 3);
      // The order matters: the fade shapes the bare note, and only then does pad put the silence
      // of "at" in front. Each note is lowered by 6 dB on top of its own gain to leave headroom
      // for the mix.
      for (const std::string& a : {std::string("fade"), std::string("0.005"), formatNumber(dur), formatNumber(release),
                                   std::string("gain"), formatNumber(n.value("gain", 0.0) - 6), std::string("pad"),
                                   formatNumber(at), std::string("0")})
        args.push_back(a);
      runTool(args);
      mixArgs.push_back(note.string());
    }
    const fs::path mixed = work / "mixed.wav";
    // sox's -m needs at least two inputs, so a single note is copied to mixed.wav instead.
    if (i == 1) {
      mixArgs = {"sox", "-R", "-D", (work / "note0.wav").string()};
    }
    mixArgs.push_back(mixed.string());
    runTool(mixArgs);
    std::vector<std::string> fx{"sox", "-R", "-D", mixed.string(), wav.string()};
    if (synth.contains("effects"))
      for (const json& e : synth["effects"]) {
        fx.push_back(e[0].get<std::string>());
        for (size_t k = 1; k < e.size(); ++k) fx.push_back(formatNumber(e[k].get<double>()));
      }
    // Normalising comes last, so whatever the effects do to the level, the peak ends at -1 dB as
    // for speech.
    for (const char* a : {"norm", "-1"}) fx.push_back(a);
    runTool(fx);
  }
  runTool(lameArgs(bitrate, wav, mp3));
  std::string bytes = readFile(mp3);
  // Catches a lame run that exits with 0 but leaves next to nothing in the file.
  if (bytes.size() < 200) throw Error("the encoded clip is empty");
  return bytes;
}

}  // namespace assetgen
