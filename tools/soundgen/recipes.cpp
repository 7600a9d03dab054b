#include "recipes.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "effects.h"
#include "voices.h"

namespace soundgen {

double SoundDef::Num(const char* key, double fallback) const {
    if (!params.contains(key)) return fallback;
    if (!params[key].is_number()) {
        throw std::runtime_error(path + ": parameter " + key + " is not a number");
    }
    return params[key].get<double>();
}

namespace {

Buffer Blank(const RecipeEnv& env, double seconds) {
    return Buffer(static_cast<size_t>(seconds * env.rate), 0.f);
}

// A little room around a dry mono sound: extends it by the tail and mixes the reverb in.
void AddRoom(Buffer& b, const RecipeEnv& env, double wet, double room, double tail = 0.8) {
    Stereo s(b.size() + static_cast<size_t>(tail * env.rate));
    std::copy(b.begin(), b.end(), s.left.begin());
    std::copy(b.begin(), b.end(), s.right.begin());
    const Stereo r = Reverb(s, env.rate, ReverbSettings{.room = room, .damp = 0.45, .wet = wet});
    b.resize(s.size());
    for (size_t i = 0; i < b.size(); ++i) b[i] = 0.5f * (r.left[i] + r.right[i]);
}

Sound Mono(Buffer b, const RecipeEnv& env) {
    RemoveDc(b, env.rate);
    TrimTail(b, env.rate);
    Sound s;
    s.audio.left = std::move(b);
    return s;
}

// Soft, rounded button tap: a short "tok" gliding to `pitch` from `from` times it (falling by
// default; a rising one reads as taking something back), with a faint click on top.
Sound Tap(const SoundDef& sp, const RecipeEnv& env) {
    Buffer b = Blank(env, 0.2);
    Rng rng(sp.seed);
    const double f = sp.Num("pitch", 640);
    AddGlide(b, env.rate, 0,
             Glide{.f0 = f * sp.Num("from", 1.5),
                   .f1 = f,
                   .glide = 0.018,
                   .attack = 0.001,
                   .decay = 0.028,
                   .gain = 1,
                   .harmonic2 = 0.15});
    AddNoiseBurst(b, env.rate, 0,
                  NoiseBurst{.duration = 0.01,
                             .bandHz = 4200,
                             .q = 1.2,
                             .attack = 0.0003,
                             .decay = 0.0018,
                             .gain = 0.25},
                  rng);
    return Mono(std::move(b), env);
}

Sound Click(const SoundDef& sp, const RecipeEnv& env) {
    Buffer b = Blank(env, 0.12);
    Rng rng(sp.seed);
    const double f = sp.Num("pitch", 2200);
    const double gap = sp.Num("gap", 0);
    for (int k = 0; k < (gap > 0 ? 2 : 1); ++k) {
        Strike s{.freq = f * (k ? 0.8 : 1),
                 .modes = {{1, 1, 0.008}, {1.62, 0.6, 0.005}, {2.9, 0.3, 0.003}},
                 .gain = k ? 0.6 : 1,
                 .contact = 0.0015,
                 .contactHz = 5000,
                 .contactGain = 0.6};
        AddStrike(b, env.rate, k * gap, s, rng);
    }
    return Mono(std::move(b), env);
}

// Wooden knock: a few inharmonic modes of a block, a short contact and a low body thump.
Sound Knock(const SoundDef& sp, const RecipeEnv& env) {
    Buffer b = Blank(env, 0.4);
    Rng rng(sp.seed);
    const double f = sp.Num("freq", 520);
    Strike s{.freq = f,
             .modes = {{1, 1, 0.05}, {2.57, 0.45, 0.03}, {4.1, 0.22, 0.018}, {6.3, 0.1, 0.01}},
             .contact = 0.003,
             .contactHz = 3500,
             .contactGain = 0.35,
             .detune = 0.02};
    AddStrike(b, env.rate, 0, s, rng);
    AddGlide(b, env.rate, 0,
             Glide{.f0 = f * 0.4,
                   .f1 = f * 0.3,
                   .glide = 0.03,
                   .attack = 0.001,
                   .decay = 0.03,
                   .gain = 0.5});
    AddRoom(b, env, 0.12, 0.6, 0.3);
    return Mono(std::move(b), env);
}

// Steel ball against steel: bright, short metallic ring.
Sound Clack(const SoundDef& sp, const RecipeEnv& env) {
    Buffer b = Blank(env, 0.5);
    Rng rng(sp.seed);
    const double f = sp.Num("freq", 2600);
    Strike s{.freq = f,
             .modes = {{1, 1, 0.09}, {2.76, 0.5, 0.05}, {5.4, 0.25, 0.03}},
             .contact = 0.0012,
             .contactHz = 7000,
             .contactGain = 0.5,
             .detune = 0.01};
    AddStrike(b, env.rate, 0, s, rng);
    AddRoom(b, env, 0.1, 0.55, 0.3);
    return Mono(std::move(b), env);
}

// Stone on stone: a hard, dry click of quickly damped inharmonic modes over a short gritty
// contact, with a faint low body under it; far less ring than wood or steel.
Sound StoneKnock(const SoundDef& sp, const RecipeEnv& env) {
    Buffer b = Blank(env, 0.25);
    Rng rng(sp.seed);
    const double f = sp.Num("freq", 1700);
    Strike s{.freq = f,
             .modes = {{1, 1, 0.016}, {1.73, 0.6, 0.011}, {2.41, 0.4, 0.008}, {3.9, 0.2, 0.005}},
             .contact = 0.002,
             .contactHz = 5200,
             .contactGain = 0.55,
             .detune = 0.04};
    AddStrike(b, env.rate, 0, s, rng);
    AddGlide(b, env.rate, 0,
             Glide{.f0 = f * 0.2,
                   .f1 = f * 0.15,
                   .glide = 0.02,
                   .attack = 0.0008,
                   .decay = 0.018,
                   .gain = 0.35});
    AddRoom(b, env, 0.08, 0.5, 0.2);
    return Mono(std::move(b), env);
}

// Hollow bamboo tube: a woody "tok" whose air column rings for a moment.
Sound Bamboo(const SoundDef& sp, const RecipeEnv& env) {
    Buffer b = Blank(env, 1.0);
    Rng rng(sp.seed);
    const double f = sp.Num("freq", 520);
    Strike s{.freq = f,
             .modes = {{1, 1, 0.28}, {2.0, 0.3, 0.14}, {3.02, 0.16, 0.08}, {4.1, 0.08, 0.04}},
             .contact = 0.004,
             .contactHz = 2500,
             .contactGain = 0.5,
             .detune = 0.004};
    AddStrike(b, env.rate, 0, s, rng);
    AddRoom(b, env, 0.22, 0.75, 0.9);
    return Mono(std::move(b), env);
}

// Metal chime tube: long, clear ring with the partials of a free bar.
Sound Chime(const SoundDef& sp, const RecipeEnv& env) {
    Buffer b = Blank(env, 3.5);
    Rng rng(sp.seed);
    const double f = sp.Num("freq", 880);
    Strike s{.freq = f,
             .modes = {{1, 1, 1.6}, {2.76, 0.5, 0.9}, {5.4, 0.22, 0.5}, {8.93, 0.1, 0.25}},
             .contact = 0.002,
             .contactHz = 6000,
             .contactGain = 0.2,
             .detune = 0.002};
    AddStrike(b, env.rate, 0, s, rng);
    AddRoom(b, env, 0.3, 0.82, 1.5);
    return Mono(std::move(b), env);
}

// Bubble-wrap pop: a snap of noise and a tiny low thump.
Sound Pop(const SoundDef& sp, const RecipeEnv& env) {
    Buffer b = Blank(env, 0.2);
    Rng rng(sp.seed);
    const double bright = sp.Num("bright", 2400) * rng.Range(0.85, 1.15);
    AddNoiseBurst(b, env.rate, 0,
                  NoiseBurst{.duration = 0.03,
                             .bandHz = bright,
                             .q = 0.9,
                             .attack = 0.0002,
                             .decay = 0.004,
                             .gain = 1,
                             .highPassHz = 600},
                  rng);
    AddGlide(
        b, env.rate, 0.0005,
        Glide{.f0 = 260, .f1 = 120, .glide = 0.02, .attack = 0.0008, .decay = 0.018, .gain = 0.6});
    AddRoom(b, env, 0.08, 0.5, 0.2);
    return Mono(std::move(b), env);
}

// Water drop: a sine whose pitch rises quickly (a bubble's resonance), with a soft splash.
Sound Water(const SoundDef& sp, const RecipeEnv& env) {
    Buffer b = Blank(env, 0.8);
    Rng rng(sp.seed);
    const double f0 = sp.Num("f0", 520), f1 = sp.Num("f1", 1300);
    AddGlide(b, env.rate, 0.01,
             Glide{.f0 = f0, .f1 = f1, .glide = 0.05, .attack = 0.002, .decay = 0.04, .gain = 1});
    if (sp.Num("second", 1) > 0) {
        AddGlide(b, env.rate, 0.09,
                 Glide{.f0 = f0 * 1.4,
                       .f1 = f1 * 1.3,
                       .glide = 0.035,
                       .attack = 0.002,
                       .decay = 0.025,
                       .gain = 0.4});
    }
    AddNoiseBurst(b, env.rate, 0,
                  NoiseBurst{.duration = 0.25,
                             .bandHz = 1800,
                             .q = 0.6,
                             .attack = 0.004,
                             .decay = 0.05,
                             .gain = 0.22},
                  rng);
    AddRoom(b, env, 0.25, 0.7, 0.6);
    return Mono(std::move(b), env);
}

// Spinner whirr, a loop of whole periods: bearing tones and airy noise, pulsed by the three
// arms passing. All frequencies are whole multiples of 1 / length, so the loop has no seam.
Sound Whirr(const SoundDef& sp, const RecipeEnv& env) {
    const double length = sp.Num("length", 1.0);
    const size_t n = static_cast<size_t>(length * env.rate);
    Rng rng(sp.seed);
    Buffer noise = Noise(n, rng);
    FilterPeriodic(noise, Biquad::BandPass(1800, 0.7, env.rate));
    const double hum = std::round(sp.Num("hum", 180) * length) / length;
    const double pulse = std::round(sp.Num("pulse", 24) * length) / length;
    Buffer b(n);
    for (size_t i = 0; i < n; ++i) {
        const double t = i / env.rate;
        const double am = 0.65 + 0.35 * std::sin(kTwoPi * pulse * t);
        const double tone = std::sin(kTwoPi * hum * t) + 0.5 * std::sin(kTwoPi * 2 * hum * t) +
                            0.2 * std::sin(kTwoPi * 3 * hum * t);
        b[i] = static_cast<float>(am * (0.5 * tone + 0.8 * noise[i]));
    }
    Sound s;
    s.audio.left = std::move(b);
    s.loop = true;
    return s;
}

// Rubber band stretched: a rising, creaky buzz through a resonance.
Sound Stretch(const SoundDef& sp, const RecipeEnv& env) {
    const double dur = sp.Num("duration", 0.7);
    Buffer b = Blank(env, dur + 0.2);
    Rng rng(sp.seed);
    Biquad body = Biquad::BandPass(sp.Num("body", 900), 3, env.rate);
    double phase = 0, grip = 1;
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = i / env.rate;
        const double f = 110 * std::pow(3.0, std::min(t / dur, 1.0));
        phase += f / env.rate;
        phase -= std::floor(phase);
        // Stick-slip: the grip wavers a little from cycle to cycle.
        if (phase < f / env.rate) grip = 0.6 + 0.4 * rng.Uniform();
        const double saw = 2 * phase - 1;
        const double e = Swell(t, 0.05, dur - 0.1, 0.1);
        b[i] = body.Process(static_cast<float>(saw * grip * e));
    }
    return Mono(std::move(b), env);
}

// A soft boing: a sine that wobbles and settles.
Sound Boing(const SoundDef& sp, const RecipeEnv& env) {
    Buffer b = Blank(env, 1.0);
    const double f = sp.Num("freq", 200);
    AddGlide(b, env.rate, 0,
             Glide{.f0 = f * 1.6,
                   .f1 = f,
                   .glide = 0.08,
                   .attack = 0.002,
                   .decay = 0.22,
                   .gain = 1,
                   .harmonic2 = 0.25,
                   .vibratoHz = 11,
                   .vibratoDepth = 0.12,
                   .vibratoDecay = 0.25});
    return Mono(std::move(b), env);
}

// Xylophone bar: the fundamental and the tuned overtones of a wooden bar, a hard mallet.
Sound Note(const SoundDef& sp, const RecipeEnv& env) {
    Buffer b = Blank(env, 1.6);
    Rng rng(sp.seed);
    const double f = MidiToHz(sp.Num("midi", 72));
    Strike s{.freq = f,
             .modes = {{1, 1, 0.45}, {3.0, 0.3, 0.12}, {6.0, 0.08, 0.04}},
             .contact = 0.002,
             .contactHz = 4000,
             .contactGain = 0.25};
    AddStrike(b, env.rate, 0, s, rng);
    AddRoom(b, env, 0.18, 0.72, 0.8);
    return Mono(std::move(b), env);
}

// Bell notes played in sequence, as a little tune: coin, star and win jingles.
Sound Jingle(const SoundDef& sp, const RecipeEnv& env) {
    if (!sp.params.contains("notes") || !sp.params["notes"].is_array()) {
        throw std::runtime_error(sp.path + ": a jingle needs \"notes\": [[time, midi, gain], ...]");
    }
    double end = 0;
    for (const auto& n : sp.params["notes"]) end = std::max(end, n.at(0).get<double>());
    // How long the bells ring after the last note; a short one fades out over its second half.
    const double tail = sp.Num("tail", 1.6);
    Buffer b = Blank(env, end + tail);
    Rng rng(sp.seed);
    const double sparkle = sp.Num("sparkle", 0);
    for (const auto& n : sp.params["notes"]) {
        const double t = n.at(0).get<double>(), midi = n.at(1).get<double>();
        const double g = n.size() > 2 ? n.at(2).get<double>() : 1;
        const double f = MidiToHz(midi);
        AddFm(b, env.rate, t,
              Fm{.freq = f,
                 .ratio = 3.5,
                 .index = 1.6,
                 .indexDecay = 0.08,
                 .attack = 0.002,
                 .decay = 0.35,
                 .gain = 0.7 * g});
        AddStrike(b, env.rate, t,
                  Strike{.freq = f * 2,
                         .modes = {{1, 1, 0.4}, {2.76, 0.25, 0.15}},
                         .gain = 0.3 * g,
                         .contactGain = 0},
                  rng);
    }
    // A shimmer of tiny high tones over the end.
    for (int i = 0; i < static_cast<int>(sparkle); ++i) {
        const double t = end * 0.5 + rng.Uniform() * 0.6;
        AddStrike(b, env.rate, t,
                  Strike{.freq = rng.Range(3000, 6000),
                         .modes = {{1, 1, 0.06}},
                         .gain = 0.08,
                         .contactGain = 0},
                  rng);
    }
    AddRoom(b, env, 0.25, 0.8, 1.2);
    if (tail < 1.6) {
        b.resize(std::min(b.size(), static_cast<size_t>((end + tail) * env.rate)));
        const size_t n = b.size(), from = n - std::min(n, static_cast<size_t>(tail * 0.5 * env.rate));
        for (size_t i = from; i < n; ++i) {
            const double t = static_cast<double>(n - i) / static_cast<double>(n - from);
            b[i] *= static_cast<float>(0.5 - 0.5 * std::cos(3.14159265358979 * t));
        }
    }
    return Mono(std::move(b), env);
}

// Soft whoosh of a panel: noise swept upwards through a band-pass.
Sound Whoosh(const SoundDef& sp, const RecipeEnv& env) {
    const double dur = sp.Num("duration", 0.28);
    Buffer b = Blank(env, dur + 0.05);
    Rng rng(sp.seed);
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = i / env.rate;
        b[i] = static_cast<float>(rng.Bipolar() * Swell(t, dur * 0.4, dur * 0.5, dur * 0.5));
    }
    // The sweep: a state-variable band-pass whose centre rises smoothly (its state survives
    // the changing tuning, so the sweep has no steps).
    Buffer out(b.size());
    double low = 0, band = 0;
    const double damping = 1 / 1.2;
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = i / env.rate;
        const double hz = 400 * std::pow(4.0, std::min(t / dur, 1.0));
        const double k = 2 * std::sin(kPi * hz / env.rate);
        low += k * band;
        const double high = b[i] - low - damping * band;
        band += k * high;
        out[i] = static_cast<float>(band);
    }
    return Mono(std::move(out), env);
}

// Firework: a soft boom and a crackle of sparks fading out.
Sound Burst(const SoundDef& sp, const RecipeEnv& env) {
    Buffer b = Blank(env, 1.8);
    Rng rng(sp.seed);
    AddGlide(
        b, env.rate, 0,
        Glide{.f0 = 120, .f1 = 50, .glide = 0.25, .attack = 0.004, .decay = 0.18, .gain = 0.9});
    AddNoiseBurst(
        b, env.rate, 0,
        NoiseBurst{
            .duration = 0.5, .bandHz = 500, .q = 0.5, .attack = 0.003, .decay = 0.09, .gain = 0.5},
        rng);
    for (int i = 0; i < 70; ++i) {
        const double t = 0.12 + std::pow(rng.Uniform(), 1.6) * 1.3;
        AddNoiseBurst(b, env.rate, t,
                      NoiseBurst{.duration = 0.01,
                                 .bandHz = rng.Range(2500, 7000),
                                 .q = 1.5,
                                 .attack = 0.0002,
                                 .decay = 0.0015,
                                 .gain = 0.5 * (1.4 - t)},
                      rng);
    }
    AddRoom(b, env, 0.3, 0.8, 1.0);
    return Mono(std::move(b), env);
}

// Paper rustle of envelopes: a few grains of filtered noise.
Sound Paper(const SoundDef& sp, const RecipeEnv& env) {
    Buffer b = Blank(env, 0.45);
    Rng rng(sp.seed);
    for (int i = 0; i < 14; ++i) {
        const double t = rng.Uniform() * 0.3;
        AddNoiseBurst(b, env.rate, t,
                      NoiseBurst{.duration = 0.05,
                                 .bandHz = rng.Range(2500, 6000),
                                 .q = 0.7,
                                 .attack = 0.004,
                                 .decay = 0.012,
                                 .gain = rng.Range(0.3, 1),
                                 .highPassHz = 1200},
                      rng);
    }
    return Mono(std::move(b), env);
}

}  // namespace

const std::map<std::string, SoundRecipe>& SoundRecipes() {
    static const std::map<std::string, SoundRecipe> table = {
        {"tap", Tap},           {"click", Click},     {"knock", Knock}, {"clack", Clack}, {"stone", StoneKnock},
        {"bamboo", Bamboo},     {"chime", Chime},     {"pop", Pop},     {"water", Water},
        {"whirr", Whirr},       {"stretch", Stretch}, {"boing", Boing}, {"note", Note},
        {"jingle", Jingle},     {"whoosh", Whoosh},   {"burst", Burst}, {"paper", Paper},
        {"music", RenderMusic},
    };
    return table;
}

}  // namespace soundgen
