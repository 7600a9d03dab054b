// The background music loop: a score file (chords, bass, melody, arpeggio) rendered with soft
// voices and a reverb, then wrapped so that the tail of the last bar plays over the first: the
// file loops sample-exactly, as if it had always been playing.

#include <cmath>
#include <fstream>
#include <stdexcept>
#include <string>

#include "effects.h"
#include "recipes.h"
#include "voices.h"

namespace soundgen {

namespace {

// "C4" = 60, "F#3", "Bb2".
double NoteNumber(const std::string& name, const std::string& where) {
    // Semitones above C, indexed by letter from A, because octave numbers change at C.
    static const int kSteps[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') {
        throw std::runtime_error(where + ": bad note name \"" + name + "\"");
    }
    int n = kSteps[name[0] - 'A'];
    size_t i = 1;
    if (name[i] == '#') {
        ++n;
        ++i;
    } else if (name[i] == 'b') {
        --n;
        ++i;
    }
    // Catches names such as "C#", where the accidental has used up the last character.
    if (i >= name.size()) throw std::runtime_error(where + ": note \"" + name + "\" has no octave");
    const int octave = std::stoi(name.substr(i));
    // "F#3" is 5 + 1 + 4 * 12 = 54 and "Bb2" is 11 - 1 + 3 * 12 = 46. An accidental may cross the
    // octave: "Cb4" gives 59.
    return (octave + 1) * 12 + n;
}

// The fallback covers a missing key only; a value that isn't a number throws.
double Get(const nlohmann::json& j, const char* key, double fallback) {
    return j.contains(key) ? j[key].get<double>() : fallback;
}

// Adds b at constant power: pan 0 is left, 1 is right, and 0.5 gives both sides about 0.707.
// Samples past the end of the shorter buffer are dropped.
void MixMono(Stereo& out, const Buffer& b, double pan) {
    const float gl = static_cast<float>(std::cos(pan * kPi / 2));
    const float gr = static_cast<float>(std::sin(pan * kPi / 2));
    for (size_t i = 0; i < b.size() && i < out.size(); ++i) {
        out.left[i] += b[i] * gl;
        out.right[i] += b[i] * gr;
    }
}

}  // namespace

// Pads go straight into the stereo mix, while bass, lead and arpeggio each collect in a mono line
// that is panned once at the end. Reverb, DC removal and wrapping then run over the whole mix, in
// that order.
Sound RenderMusic(const SoundDef& def, const RecipeEnv& env) {
    const std::string file = env.recipeDir + "/" + def.params.value("score", "music.json");
    std::ifstream in(file);
    if (!in) throw std::runtime_error(def.path + ": cannot read score " + file);
    nlohmann::json score;
    try {
        score = nlohmann::json::parse(in);
    } catch (const nlohmann::json::exception& e) {
        throw std::runtime_error(file + ": " + e.what());
    }
    const double rate = env.rate;
    const double tempo = Get(score, "tempo", 84);
    const int beatsPerBar = static_cast<int>(Get(score, "beatsPerBar", 4));
    const auto& chords = score.at("chords");
    const double beat = 60.0 / tempo;
    const double bar = beat * beatsPerBar;
    // The loop length is a whole number of samples per beat, so bar lines fall on samples.
    const size_t samplesPerBeat = static_cast<size_t>(std::lround(beat * rate));
    // With the defaults at 44100 Hz a beat is 31500 samples and a bar 126000, so eight chords loop
    // after 1008000.
    const size_t loop = samplesPerBeat * beatsPerBar * chords.size();
    const double tail = Get(score, "tail", 8);
    const size_t total = loop + static_cast<size_t>(tail * rate);
    // Start times come from the rounded beat, not from the tempo, so events stay on the loop's
    // grid. At tempo 110 a beat of 24054.5 samples becomes 24055, and using the exact value would
    // drift by almost half a sample per beat.
    auto at = [&](double bars, double beats) {
        return (bars * beatsPerBar + beats) * samplesPerBeat / rate;
    };

    // One generator serves all the voices in turn, so adding or moving a call can change the
    // random details of those after it.
    Rng rng(def.seed);
    Stereo mix(total);
    const auto& pad = score.at("pad");
    const auto& bass = score.at("bass");
    const auto& lead = score.at("lead");
    const auto& arp = score.at("arp");
    Buffer bassLine(total, 0.f), leadLine(total, 0.f), arpLine(total, 0.f);

    for (size_t b = 0; b < chords.size(); ++b) {
        const std::string where = file + ": /chords/" + std::to_string(b);
        const auto& chord = chords[b];
        std::vector<double> notes;
        for (const auto& n : chord.at("notes"))
            notes.push_back(NoteNumber(n.get<std::string>(), where));
        for (double n : notes) {
            AddPadNote(mix, rate, at(b, 0),
                       PadNote{.freq = MidiToHz(n),
                               .length = bar,
                               .attack = Get(pad, "attack", 1.2),
                               .release = Get(pad, "release", 1.8),
                               .gain = Get(pad, "gain", 0.4),
                               .brightness = Get(pad, "brightness", 0.4)},
                       rng);
        }
        const double root = NoteNumber(chord.at("bass").get<std::string>(), where);
        // Two bass notes per bar, on beats 0 and 2 whatever beatsPerBar says, the second at 0.6 of
        // the gain.
        for (int k = 0; k < 2; ++k) {
            AddGlide(bassLine, rate, at(b, k * 2),
                     Glide{.f0 = MidiToHz(root),
                           .f1 = MidiToHz(root),
                           .glide = 0.01,
                           .attack = 0.012,
                           .decay = 0.7,
                           .gain = Get(bass, "gain", 0.3) * (k ? 0.6 : 1),
                           .harmonic2 = 0.3});
        }
        // Bars count from 0, so the default of 4 brings the arpeggio in with the fifth chord.
        if (static_cast<double>(b) >= Get(arp, "fromBar", 4)) {
            // Music-box notes on the off-beats, walking up and down the chord an octave higher.
            static const int kWalk[8] = {0, 1, 2, 3, 2, 1, 2, 3};
            for (int k = 0; k < beatsPerBar; ++k) {
                // Adding b starts the walk one step later in each bar, and the second modulo fits
                // it to the chord's size. In bar 4 with three notes, the steps 3, 2, 1, 2 pick
                // notes 0, 2, 1, 2.
                const double n = notes[kWalk[(k + b) % 8] % notes.size()] + 12;
                AddStrike(arpLine, rate, at(b, k + 0.5),
                          Strike{.freq = MidiToHz(n),
                                 .modes = {{1, 1, 0.5}, {4.0, 0.12, 0.1}},
                                 .gain = Get(arp, "gain", 0.12) * (k % 2 ? 0.8 : 1),
                                 .contactGain = 0},
                          rng);
            }
        }
    }
    for (const auto& m : score.at("melody")) {
        // [bar, beat, note, velocity]
        const double n = NoteNumber(m.at(2).get<std::string>(), file + ": /melody");
        // Velocity is optional and scales both layers of the note.
        const double vel = m.size() > 3 ? m.at(3).get<double>() : 1;
        const double t = at(m.at(0).get<double>(), m.at(1).get<double>());
        const double f = MidiToHz(n);
        const double g = Get(lead, "gain", 0.4) * vel;
        AddFm(leadLine, rate, t,
              Fm{.freq = f,
                 .ratio = 1,
                 .index = 0.9,
                 .indexDecay = 0.18,
                 .attack = 0.006,
                 .decay = 0.9,
                 .gain = g});
        // A quieter strike an octave above doubles the FM tone: with the default gain and full
        // velocity it gets 0.1 against 0.4.
        AddStrike(
            leadLine, rate, t,
            Strike{.freq = f * 2, .modes = {{1, 1, 0.35}}, .gain = g * 0.25, .contactGain = 0},
            rng);
    }
    MixMono(mix, bassLine, 0.5);
    MixMono(mix, leadLine, 0.58);
    MixMono(mix, arpLine, 0.35);

    const auto& rv = score.at("reverb");
    // The output is no longer than the input, so the reverb can ring on only within the tail
    // already included in total. The dry level stays at its default of 1.
    Stereo wet = Reverb(mix, rate,
                        ReverbSettings{.room = Get(rv, "room", 0.85),
                                       .damp = Get(rv, "damp", 0.5),
                                       .wet = Get(rv, "wet", 0.3)});
    // Must come before the wrap: the filter starts from zero state, and run on the finished loop
    // it would treat the start and end differently and leave a seam.
    RemoveDc(wet.left, rate);
    RemoveDc(wet.right, rate);
    // Folding comes last so that the notes, their reverb and the filter's own ringing past the
    // loop end all carry over into the first bars.
    WrapLoop(wet, loop);
    Sound s;
    s.audio = std::move(wet);
    s.channels = 2;
    s.loop = true;
    return s;
}

}  // namespace soundgen
