// synth: the sound-making parts of the soundtrack generator.
//
// Small, allocation-free building blocks that run one sample at a time:
// band-limited oscillators (PolyBLEP saw and pulse, so high notes do not
// fold back into the audible range), ADSR envelopes, a zero-delay-feedback
// state-variable filter that stays stable while its cutoff moves, a seeded
// noise source, and the two instrument voices the sequencer plays:
//
//   music::ToneVoice v;                          // oscillators -> filter -> amp
//   v.start(settings, 57.0f, 0.9f, 0.5f, seed, 0.0f);  // A3, velocity, brightness
//   v.release();                                 // after the note's length
//   float l, r; v.render(l, r);                  // once per sample until !v.active()
//
//   music::DrumVoice d;                          // kick, snare, hats, crash ...
//   d.start(drumSettings, 1.0f, lengthSeconds, seed, 0.0f);
//   float x = d.render();                        // mono, until !d.active()
//
// The effects that the mixer shares between tracks (stereo delay, reverb)
// and the master's lookahead limiter live here too. Everything is
// deterministic: the only randomness is NoiseSource with an explicit seed.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace music {

constexpr int sampleRate = 44100;
constexpr float pi = 3.14159265358979f;

// Equal-tempered frequency of a MIDI note number (69 = A4 = 440 Hz).
float noteFrequency(float midiNote);

// Deterministic white noise in [-1, 1): a 32-bit xorshift generator.
struct NoiseSource {
    uint32_t state = 0x9E3779B9u;
    void seed(uint32_t s) { state = s ? s : 0x9E3779B9u; }
    float next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return float(int32_t(state)) * (1.0f / 2147483648.0f);
    }
};

enum class Wave : uint8_t { sine, saw, pulse, triangle, noise };

// One oscillator. `phase` runs 0..1; `step` is frequency / sampleRate.
// Saw and pulse are corrected with PolyBLEP residuals at each jump.
struct Oscillator {
    float phase = 0.0f;
    float next(Wave wave, float step, float pulseWidth, NoiseSource& noise);
};

// Attack-decay-sustain-release in seconds; sustain is a level 0..1.
struct AdsrSettings {
    float attack = 0.005f;
    float decay = 0.2f;
    float sustain = 1.0f;
    float release = 0.1f;
};

// Linear attack, exponential decay and release. finished() once the
// release has fallen below -80 dB.
struct Envelope {
    enum class Stage : uint8_t { idle, attack, decay, sustain, release };
    Stage stage = Stage::idle;
    float level = 0.0f;
    float attackStep = 0.0f, decayCoef = 0.0f, releaseCoef = 0.0f, sustain = 0.0f;

    void start(const AdsrSettings& s);
    void release();
    float next();
    bool finished() const { return stage == Stage::idle; }
};

// Cytomic/Zavalishin trapezoidal state-variable filter. setup() costs a
// tan(), so voices call it at control rate (every 16 samples).
struct Svf {
    float g = 0.0f, k = 1.4f, a1 = 0.0f, a2 = 0.0f, a3 = 0.0f;
    float ic1 = 0.0f, ic2 = 0.0f;
    float low = 0.0f, band = 0.0f, high = 0.0f;

    // cutoff in Hz (clamped to 20 Hz .. 0.45 of the sample rate);
    // resonance 0..1 (1 rings, never self-oscillates hard).
    void setup(float cutoff, float resonance);
    void process(float x);
};

enum class FilterMode : uint8_t { lowpass, bandpass, highpass };

// A pitched instrument: up to two oscillator groups (A with optional
// unison spread across the stereo field, B detuned and/or an octave off),
// a sub-octave square, optional 2-operator FM on A, a 12 or 24 dB filter
// with its own envelope and key tracking, an amp envelope and a delayed
// vibrato.
struct ToneSettings {
    Wave waveA = Wave::saw;
    Wave waveB = Wave::saw;
    float levelB = 0.0f;        // 0 = B off
    float detuneB = 0.0f;       // cents
    float octaveB = 0.0f;       // octaves added to B
    int unison = 1;             // 1..3 copies of A
    float unisonDetune = 0.0f;  // cents between copies
    float stereoWidth = 0.0f;   // 0 mono .. 1 copies hard left/right
    float subLevel = 0.0f;      // square one octave down
    float noiseLevel = 0.0f;
    float pulseWidth = 0.5f;
    float fmRatio = 0.0f;       // > 0: A is phase-modulated by a sine
    float fmIndex = 0.0f;       // modulation depth at note start
    float fmDecay = 0.5f;       // seconds for the index to fall by e
    FilterMode filterMode = FilterMode::lowpass;
    bool steep = false;         // 24 dB/oct (two stages) instead of 12
    float cutoff = 2000.0f;     // Hz at note middle C, env and brightness 0
    float resonance = 0.2f;
    float keyTrack = 0.5f;      // 1 = cutoff follows pitch fully
    float filterEnvOctaves = 0.0f;
    AdsrSettings filterEnv{0.002f, 0.3f, 0.0f, 0.3f};
    AdsrSettings ampEnv{};
    float vibratoCents = 0.0f;
    float vibratoRate = 5.5f;
    float vibratoDelay = 0.3f;  // seconds before vibrato fades in
    float drive = 0.0f;         // tanh saturation before the filter, 0..1
    float glideSeconds = 0.0f;  // > 0: start from the previous note's pitch
};

struct ToneVoice {
    static constexpr int maxUnison = 3;
    ToneSettings s;
    std::array<Oscillator, maxUnison> oscA{};
    std::array<Oscillator, maxUnison> oscB{};
    std::array<float, maxUnison> unisonRatio{};
    Oscillator sub{}, fm{};
    NoiseSource noise;
    Envelope amp, filt;
    Svf filterL1, filterL2, filterR1, filterR2;
    float pitch = 60.0f, startPitch = 60.0f, velocity = 1.0f, brightness = 0.0f;
    float cutoffL = 1000.0f;
    float step = 0.0f;    // phase step of the current pitch (control rate)
    float ratioB = 1.0f;  // group B's frequency ratio to A
    int age = 0;  // samples since start
    bool sounding = false;

    // brightness: octaves added to the cutoff (section automation).
    // fromPitch: the previous note for glide (ignored when glide is 0).
    void start(const ToneSettings& settings, float midiNote, float vel, float bright,
               uint32_t seed, float fromPitch);
    void release() { amp.release(); filt.release(); }
    bool active() const { return sounding; }
    void render(float& left, float& right);
    float level() const { return amp.level; }

private:
    void updateFilter();
};

enum class DrumKind : uint8_t {
    kick, snare, clap, closedHat, openHat, crash, tom, impact, riser, reverse
};

struct DrumSettings {
    DrumKind kind = DrumKind::kick;
    float tune = 1.0f;    // pitch multiplier of the body / metal
    float decay = 1.0f;   // decay time multiplier
    float tone = 0.5f;    // 0 dark .. 1 bright (noise filter)
    float snap = 0.5f;    // transient amount (click, snare wires)
};

// One drum hit. Percussion without a pitch table: every kind is a few
// oscillators and filtered noise with hand-tuned envelopes. Riser and
// reverse swells use the event length so they land on the next downbeat.
struct DrumVoice {
    DrumSettings s;
    NoiseSource noise;
    Svf f1, f2, f3;
    std::array<Oscillator, 6> metal{};
    Oscillator body{}, body2{};
    float velocity = 1.0f, length = 0.5f, pitchOffset = 0.0f;
    int age = 0;
    bool sounding = false;

    // pitchOffset: semitones (toms use it for high/mid/low).
    void start(const DrumSettings& settings, float vel, float lengthSeconds, uint32_t seed,
               float semitones);
    bool active() const { return sounding; }
    float render();  // mono; the track pans it

private:
    float renderKick(float t);
    float renderSnare(float t, bool clap);
    float renderHat(float t, float decaySeconds);
    float renderCrash(float t);
    float renderTom(float t);
    float renderImpact(float t);
    float renderRiser(float t, bool reverse);
    float metallic();
};

// Stereo ping-pong echo with a low-passed feedback path. The delay time may
// change (at tempo changes); the read position then crossfades over 40 ms
// from the old tap to the new one instead of jumping.
struct StereoDelay {
    std::vector<float> left, right;
    int writePos = 0;
    int tap = 11025, oldTap = 11025, fade = 0;
    float feedback = 0.35f, damp = 0.0f, lpL = 0.0f, lpR = 0.0f;

    void init(float maxSeconds);
    void setTime(float seconds);
    void process(float inL, float inR, float& outL, float& outR);
};

// Freeverb-style stereo reverb: eight damped combs and four allpasses per
// side, the right side's lines 23 samples longer for width, and a short
// predelay. roomSize 0..1 sets the comb feedback.
struct Reverb {
    struct Comb { std::vector<float> buf; int pos = 0; float store = 0.0f; };
    struct Allpass { std::vector<float> buf; int pos = 0; };
    std::array<Comb, 8> combL, combR;
    std::array<Allpass, 4> allL, allR;
    std::vector<float> pre;
    int prePos = 0;
    float feedback = 0.84f, damp = 0.25f;

    void init(float roomSize, float damping, float predelaySeconds);
    void process(float inL, float inR, float& outL, float& outR);
};

// Lookahead peak limiter over a whole stereo buffer (offline): gains never
// let |sample| exceed `ceiling`; the gain falls over `lookahead` seconds
// ahead of a peak and recovers with `release`. gains, if given, receives the
// gain applied to each sample (1 = untouched): the meter of the mix report.
void limitPeaks(std::vector<float>& left, std::vector<float>& right, float ceiling,
                float lookaheadSeconds, float releaseSeconds, std::vector<float>* gains = nullptr);

}  // namespace music
