// synth: oscillators, envelopes, filters, voices and effects (see synth.h).
#include "synth.h"

#include <algorithm>
#include <cmath>
#include <deque>

namespace music {

namespace {

// Float copy of the sample rate; every conversion between seconds, hertz and samples below divides
// or multiplies by it.
constexpr float sr = float(sampleRate);
// At 44100 Hz, 16 samples is about 0.36 ms. ToneVoice::render, renderImpact and renderRiser each
// test `age % controlInterval`, so their first update falls on age 0.
constexpr int controlInterval = 16;  // samples between filter/pitch updates

// PolyBLEP residual for a jump at phase 0 of a 0..1 ramp advancing by dt.
// Subtracting it from a naive saw removes most of the aliasing energy.
float polyBlep(float t, float dt) {
    // Just after the wrap, t/dt runs 0..1 and the result rises from -1 to 0. Example: dt 0.01, t
    // 0.005 gives t 0.5 and 1 - 0.25 - 1 = -0.25. If both windows overlap (dt above 0.5), this
    // branch wins.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0f;
    }
    // Just before the wrap, t maps to -1..0 and the result is (t+1)², rising from 0 to 1 at the
    // jump. Example: t 0.995, dt 0.01 gives t -0.5 and 0.25.
    if (t > 1.0f - dt) {
        t = (t - 1.0f) / dt;
        return t * t + t + t + 1.0f;
    }
    return 0.0f;
}

// Multiplier per sample that makes a level fall by 60 dB in `seconds`.
float sixtyDbCoef(float seconds) {
    // A 60 dB fall is a factor of 1/1000, and 6.9077553 is ln(1000). For 1 s the coefficient is
    // exp(-6.9078/44100) ≈ 0.99984, which reaches 0.001 after 44100 samples. The 0.5 ms floor
    // keeps zero or negative times from dividing by zero.
    return std::exp(-6.9077553f / (std::max(seconds, 0.0005f) * sr));
}

// There are 1200 cents to an octave, so 100 cents gives 2^(1/12) ≈ 1.0595 and -1200 gives 0.5.
float centsRatio(float cents) { return std::exp2(cents / 1200.0f); }

// 0..1 from a seeded generator (for start phases).
float unitRandom(NoiseSource& n) { return n.next() * 0.5f + 0.5f; }

}  // namespace

// Twelve notes per octave around note 69: note 57 gives 220 Hz and note 60 about 261.63 Hz.
float noteFrequency(float midiNote) { return 440.0f * std::exp2((midiNote - 69.0f) / 12.0f); }

// ---------------------------------------------------------------- oscillator

float Oscillator::next(Wave wave, float step, float pulseWidth, NoiseSource& noise) {
    // The output is taken from the phase before it advances, so the first sample after a phase
    // reset reflects phase 0.
    float out = 0.0f;
    switch (wave) {
    case Wave::sine:
        out = std::sin(2.0f * pi * phase);
        break;
    case Wave::saw:
        // The naive ramp drops from +1 to -1 at the wrap. At phase 0, polyBlep returns -1, so the
        // output is 0, the midpoint of the jump.
        out = 2.0f * phase - 1.0f - polyBlep(phase, step);
        break;
    case Wave::pulse: {
        // The rising edge sits at phase 0 and takes +blep. The falling edge sits at pulseWidth and
        // takes -blep, measured from a phase shifted so that edge lands at 0.
        out = phase < pulseWidth ? 1.0f : -1.0f;
        out += polyBlep(phase, step);
        float p2 = phase - pulseWidth;
        // Wraps the shifted phase back into 0..1. Example: phase 0.2 with width 0.5 gives -0.3 + 1
        // = 0.7.
        if (p2 < 0.0f) p2 += 1.0f;
        out -= polyBlep(p2, step);
        break;
    }
    case Wave::triangle:
        // Only the slope jumps, so the naive shape aliases little.
        out = phase < 0.5f ? 4.0f * phase - 1.0f : 3.0f - 4.0f * phase;
        break;
    case Wave::noise:
        // Noise ignores the phase, but the phase still advances below.
        out = noise.next();
        break;
    }
    phase += step;
    // A single subtraction keeps the phase in 0..1 only while step stays below 1.
    if (phase >= 1.0f) phase -= 1.0f;
    return out;
}

// ---------------------------------------------------------------- envelope

void Envelope::start(const AdsrSettings& s) {
    stage = Stage::attack;
    // Level is not reset here, so the attack climbs from wherever the level is. A 5 ms attack is
    // 220.5 samples, giving a step of about 0.004535.
    attackStep = 1.0f / (std::max(s.attack, 0.0005f) * sr);
    decayCoef = sixtyDbCoef(s.decay);
    releaseCoef = sixtyDbCoef(s.release);
    sustain = s.sustain;
}

void Envelope::release() {
    // Release can start from attack or decay too; the level then falls from its current value.
    if (stage != Stage::idle) stage = Stage::release;
}

float Envelope::next() {
    switch (stage) {
    case Stage::idle:
        // An idle envelope forces the level to 0 each call.
        level = 0.0f;
        break;
    case Stage::attack:
        level += attackStep;
        // The level is clamped at 1, and decay begins on the next call.
        if (level >= 1.0f) {
            level = 1.0f;
            stage = Stage::decay;
        }
        break;
    case Stage::decay:
        // The distance to the sustain level shrinks by decayCoef each sample, so it falls 60 dB in
        // the decay time. Example: from 1 toward 0.5, the gap is 0.0005 after `decay` seconds.
        level = sustain + (level - sustain) * decayCoef;
        if (level - sustain < 1.0e-4f) {
            level = sustain;
            // A sustain level under 1e-4 (the filter envelope's default is 0) ends the envelope
            // here without any release(), so finished() turns true.
            stage = sustain < 1.0e-4f ? Stage::idle : Stage::sustain;
        }
        break;
    case Stage::sustain:
        // The level is held until release() is called.
        break;
    case Stage::release:
        level *= releaseCoef;
        // 1e-4 is -80 dB, which takes 80/60 of the release time. A 0.1 s release goes idle after
        // about 5880 samples.
        if (level < 1.0e-4f) {
            level = 0.0f;
            stage = Stage::idle;
        }
        break;
    }
    return level;
}

// ---------------------------------------------------------------- filter

void Svf::setup(float cutoff, float resonance) {
    // The cutoff is clamped to 20..19845 Hz. Near Nyquist, tan() would grow without bound; at the
    // upper clamp g = tan(0.45π) ≈ 6.31.
    const float fc = std::clamp(cutoff, 20.0f, 0.45f * sr);
    g = std::tan(pi * fc / sr);
    // k is the damping term, 1/Q. Resonance 0 gives k = 2 (Q 0.5), and resonance 1 gives k = 0.06
    // (Q ≈ 16.7).
    k = 2.0f - 1.94f * std::clamp(resonance, 0.0f, 1.0f);
    // The coefficients of the trapezoidal solve are precomputed. setup() leaves ic1 and ic2
    // untouched, so changing the cutoff every 16 samples does not reset the filter's state.
    a1 = 1.0f / (1.0f + g * (g + k));
    a2 = g * a1;
    a3 = g * a2;
}

// Processes one sample and leaves all three outputs in low, band and high for the caller. Before
// any setup() the coefficients are zero, so low and band stay 0 while high passes the input
// through.
void Svf::process(float x) {
    const float v3 = x - ic2;
    const float v1 = a1 * ic1 + a2 * v3;
    const float v2 = ic2 + a2 * ic1 + a3 * v3;
    // Trapezoidal integrator updates: each new state is 2v minus the old state.
    ic1 = 2.0f * v1 - ic1;
    ic2 = 2.0f * v2 - ic2;
    low = v2;
    band = v1;
    high = x - k * v1 - v2;
}

// ---------------------------------------------------------------- tone voice

void ToneVoice::start(const ToneSettings& settings, float midiNote, float vel, float bright,
                      uint32_t seed, float fromPitch) {
    s = settings;
    s.unison = std::clamp(s.unison, 1, maxUnison);
    pitch = midiNote;
    // A fromPitch of 0 or below means no previous note, so the voice starts at its own pitch.
    startPitch = (s.glideSeconds > 0.0f && fromPitch > 0.0f) ? fromPitch : midiNote;
    velocity = vel;
    brightness = bright;
    // The seed is spread by a multiply-add before seeding, so seed 0 yields state 12345.
    noise.seed(seed * 2654435761u + 12345u);
    for (int i = 0; i < maxUnison; ++i) {
        // Random start phases are used only with unison, so the copies do not start aligned. A
        // single copy starts at phase 0, which makes every note begin identically. The draws
        // consume 2×maxUnison noise values.
        oscA[i].phase = s.unison > 1 ? unitRandom(noise) : 0.0f;
        oscB[i].phase = s.unison > 1 ? unitRandom(noise) : 0.0f;
    }
    for (int i = 0; i < s.unison; ++i) {
        // Maps copy i to -1..1: three copies give -1, 0, +1, and two give -1, +1.
        const float spread = s.unison > 1 ? (float(i) / float(s.unison - 1)) * 2.0f - 1.0f : 0.0f;
        // With unisonDetune 20 and three copies, the copies sit at -10, 0 and +10 cents, giving
        // ratios 0.99424, 1 and 1.00579.
        unisonRatio[i] = centsRatio(spread * s.unisonDetune * 0.5f);
    }
    // Example: octaveB 1 with detuneB 7 gives 2^1.00583 ≈ 2.0081.
    ratioB = std::exp2(s.octaveB + s.detuneB / 1200.0f);
    sub.phase = 0.0f;
    fm.phase = 0.0f;
    // Levels are zeroed because Envelope::start keeps the current level, so each note's attack
    // starts from silence.
    amp.level = 0.0f;
    filt.level = 0.0f;
    amp.start(s.ampEnv);
    filt.start(s.filterEnv);
    // Clears the filter state so the previous note's ringing does not carry into this one.
    filterL1 = filterL2 = filterR1 = filterR2 = Svf{};
    age = 0;
    sounding = true;
    // Sets step and the filter coefficients from the new settings before the first render.
    updateFilter();
}

void ToneVoice::updateFilter() {
    const float t = float(age) / sr;
    float p = pitch;
    if (s.glideSeconds > 0.0f && startPitch != pitch) {
        // The remaining pitch gap falls by a factor of e every glideSeconds. Example: gliding from
        // 55 to 60 with glideSeconds 0.1 gives p ≈ 58.16 at t = 0.1.
        p = pitch + (startPitch - pitch) * std::exp(-t / s.glideSeconds);
    }
    if (s.vibratoCents > 0.0f) {
        // Vibrato fades in over 0.4 s after vibratoDelay. Its depth in semitones is
        // vibratoCents/100.
        const float fadeIn = std::clamp((t - s.vibratoDelay) / 0.4f, 0.0f, 1.0f);
        p += fadeIn * s.vibratoCents * 0.01f * std::sin(2.0f * pi * s.vibratoRate * t);
    }
    // Key tracking is measured from note 60. Velocity 1 adds 0 octaves and velocity 0.5 adds
    // -0.35. Example: keyTrack 0.5 at note 72 adds half an octave.
    const float octaves = s.keyTrack * (p - 60.0f) / 12.0f + s.filterEnvOctaves * filt.level +
                          brightness + 0.7f * (velocity - 1.0f);
    // Example: cutoff 2000 plus one octave gives 4000 Hz. Svf::setup applies the clamp.
    cutoffL = s.cutoff * std::exp2(octaves);
    filterL1.setup(cutoffL, s.resonance);
    filterR1.setup(cutoffL, s.resonance);
    if (s.steep) {
        // The second stage carries no resonance so the peak stays musical.
        filterL2.setup(cutoffL, 0.0f);
        filterR2.setup(cutoffL, 0.0f);
    }
    // Step is refreshed only here, so glide and vibrato move in 16-sample steps. Note 69 gives
    // 440/44100 ≈ 0.009977.
    step = noteFrequency(p) / sr;
}

void ToneVoice::render(float& left, float& right) {
    if (age % controlInterval == 0) updateFilter();
    const float t = float(age) / sr;

    // Oscillator group A, spread across the stereo field.
    float aL = 0.0f, aR = 0.0f;
    float fmOffset = 0.0f;
    if (s.fmRatio > 0.0f) {
        // The FM index decays with time constant fmDecay, floored at 1 ms. fmOffset is a phase
        // offset in radians added to every A copy.
        const float index = s.fmIndex * std::exp(-t / std::max(s.fmDecay, 0.001f));
        fmOffset = index * std::sin(2.0f * pi * fm.phase);
        fm.phase += step * s.fmRatio;
        // Wrapping with floor holds even when the step exceeds 1.
        fm.phase -= std::floor(fm.phase);
    }
    const int n = s.unison;
    for (int i = 0; i < n; ++i) {
        const float spread = n > 1 ? (float(i) / float(n - 1)) * 2.0f - 1.0f : 0.0f;
        const float ratio = unisonRatio[i];
        float x;
        // With FM on, waveA is ignored and every A copy is a sine.
        if (s.fmRatio > 0.0f) {
            x = std::sin(2.0f * pi * oscA[i].phase + fmOffset);
            oscA[i].phase += step * ratio;
            oscA[i].phase -= std::floor(oscA[i].phase);
        } else {
            x = oscA[i].next(s.waveA, step * ratio, s.pulseWidth, noise);
        }
        const float pan = spread * s.stereoWidth;
        // Each copy's gain is 1 - pan on the left and 1 + pan on the right. With width 1, the
        // outer copies go 2/0 and 0/2 and the centre copy 1/1.
        aL += x * (1.0f - pan);
        aR += x * (1.0f + pan);
    }
    // Dividing by the copy count keeps the summed level independent of unison.
    aL /= float(n);
    aR /= float(n);

    float mono = 0.0f;
    if (s.levelB > 0.0f) {
        // Group B uses only oscB[0] and is mono, added equally to both sides.
        mono += s.levelB * oscB[0].next(s.waveB, step * ratioB, s.pulseWidth, noise);
    }
    // Half the step puts the sub square one octave below A.
    if (s.subLevel > 0.0f) mono += s.subLevel * sub.next(Wave::pulse, step * 0.5f, 0.5f, noise);
    // Noise shares one seeded generator with the noise waveforms and FM-free draws, so the draw
    // order fixes the sound for a given seed.
    if (s.noiseLevel > 0.0f) mono += s.noiseLevel * noise.next();

    float xl = aL + mono, xr = aR + mono;
    if (s.drive > 0.0f) {
        // g runs from 1 to 6. Dividing by tanh(g) maps an input of ±1 back to ±1.
        const float g = 1.0f + s.drive * 5.0f;
        const float norm = 1.0f / std::tanh(g);
        xl = std::tanh(g * xl) * norm;
        xr = std::tanh(g * xr) * norm;
    }

    // Any mode other than bandpass or highpass reads the lowpass output.
    auto filterOut = [this](const Svf& f) {
        switch (s.filterMode) {
        case FilterMode::bandpass: return f.band;
        case FilterMode::highpass: return f.high;
        default: return f.low;
        }
    };
    // In steep mode the second stage filters the chosen output of the first.
    filterL1.process(xl);
    float yl = filterOut(filterL1);
    if (s.steep) {
        filterL2.process(yl);
        yl = filterOut(filterL2);
    }
    float yr = yl;
    // Without unison and without width, pan is 0 and both inputs are equal, so the right side
    // copies the left result instead of filtering.
    if (n > 1 || s.stereoWidth > 0.0f) {
        filterR1.process(xr);
        yr = filterOut(filterR1);
        if (s.steep) {
            filterR2.process(yr);
            yr = filterOut(filterR2);
        }
    }

    // The filter envelope advances every sample, but its level reaches the cutoff only at the next
    // control update.
    filt.next();
    const float e = amp.next() * velocity;
    left = yl * e;
    right = yr * e;
    ++age;
    // The voice ends when the amp envelope is idle, which can also happen during decay when
    // sustain is near 0.
    if (amp.finished()) sounding = false;
}

// ---------------------------------------------------------------- drums

namespace {
// Maximum ring time of each drum kind in seconds (before the decay factor).
float drumLife(DrumKind k) {
    // render() stops a drum once t reaches this life times s.decay. Riser and reverse use the
    // event length instead.
    switch (k) {
    case DrumKind::kick: return 0.9f;
    case DrumKind::snare: return 0.7f;
    case DrumKind::clap: return 0.6f;
    case DrumKind::closedHat: return 0.25f;
    case DrumKind::openHat: return 1.0f;
    case DrumKind::crash: return 4.5f;
    case DrumKind::tom: return 1.0f;
    case DrumKind::impact: return 4.0f;
    default: return 0.0f;
    }
}
}  // namespace

void DrumVoice::start(const DrumSettings& settings, float vel, float lengthSeconds, uint32_t seed,
                      float semitones) {
    s = settings;
    velocity = vel;
    length = lengthSeconds;
    pitchOffset = semitones;
    // Seed 0 still yields a nonzero state here.
    noise.seed(seed * 747796405u + 2891336453u);
    f1 = f2 = f3 = Svf{};
    // Metal phases are drawn first, so the seed fixes every later noise value.
    for (auto& m : metal) m.phase = unitRandom(noise);
    body.phase = 0.0f;
    body2.phase = 0.0f;
    age = 0;
    sounding = true;
    // pitchOffset -12 halves the tune, and +12 doubles it.
    const float tune = s.tune * std::exp2(pitchOffset / 12.0f);
    // Kick, impact and riser get no filter setup here. Impact and riser set theirs during
    // rendering.
    switch (s.kind) {
    case DrumKind::snare:
        // The snare wires are a band of noise: f1's highpass above 900..2500 Hz, then f2's lowpass
        // at 9 kHz.
        f1.setup(900.0f + 1600.0f * s.tone, 0.1f);
        f2.setup(9000.0f, 0.0f);
        break;
    case DrumKind::clap:
        f1.setup(1100.0f + 800.0f * s.tone, 0.45f);
        break;
    case DrumKind::closedHat:
    case DrumKind::openHat:
        f1.setup(6500.0f + 3000.0f * s.tone, 0.1f);
        f2.setup(9500.0f + 2000.0f * s.tone, 0.3f);
        break;
    case DrumKind::crash:
        f1.setup(3500.0f + 3000.0f * s.tone, 0.0f);
        f2.setup(12000.0f, 0.0f);
        break;
    case DrumKind::tom:
        f1.setup(600.0f * tune, 0.2f);
        break;
    case DrumKind::reverse:
        f1.setup(4000.0f + 3000.0f * s.tone, 0.0f);
        break;
    default:
        break;
    }
}

// Six detuned squares at inharmonic ratios: the classic analogue cymbal.
float DrumVoice::metallic() {
    static constexpr float ratios[6] = {1.0f, 1.4828f, 1.8002f, 2.5459f, 2.6301f, 3.8966f};
    // With tune 1 the base step is 320/44100 ≈ 0.00726, so the highest partial is about 1247 Hz.
    const float base = 320.0f * s.tune / sr;
    float sum = 0.0f;
    for (int i = 0; i < 6; ++i) sum += metal[i].next(Wave::pulse, base * ratios[i], 0.5f, noise);
    return sum * (1.0f / 6.0f);
}

float DrumVoice::renderKick(float t) {
    const float tune = s.tune;
    // The pitch falls from 196×tune toward 46×tune Hz with a 1/28 s time constant. At t = 0.05 it
    // is about 83 Hz for tune 1.
    const float f = 46.0f * tune + 150.0f * tune * std::exp(-t * 28.0f);
    const float b = std::sin(2.0f * pi * body.phase);
    body.phase += f / sr;
    body.phase -= std::floor(body.phase);
    // The attack ramps over 1.25 ms (about 55 samples). The click is not scaled by it.
    const float attack = std::min(1.0f, t * 800.0f);
    const float env = attack * std::exp(-t * 7.5f / s.decay);
    const float click = s.snap * noise.next() * std::exp(-t * 900.0f) * 0.6f;
    // tanh caps the result at ±0.95 before velocity.
    return std::tanh(1.6f * (b * env + click)) * 0.95f;
}

float DrumVoice::renderSnare(float t, bool clap) {
    const float n = noise.next();
    if (clap) {
        // Three quick bursts then a short room tail, all band-passed.
        float e = 0.0f;
        // Bursts start at 0, 11 and 22 ms. Taking their maximum keeps overlapping bursts from
        // adding.
        for (int i = 0; i < 3; ++i) {
            const float ti = t - 0.011f * float(i);
            if (ti >= 0.0f) e = std::max(e, std::exp(-ti * 260.0f));
        }
        const float tail = t > 0.022f ? 0.55f * std::exp(-(t - 0.022f) * 16.0f / s.decay) : 0.0f;
        f1.process(n);
        return f1.band * 2.4f * std::max(e, tail);
    }
    const float tune = s.tune;
    const float b1 = std::sin(2.0f * pi * body.phase);
    const float b2 = std::sin(2.0f * pi * body2.phase);
    // Both body tones start 25% sharp and settle with a 25 ms time constant.
    const float drop = 1.0f + 0.25f * std::exp(-t * 40.0f);
    body.phase += 185.0f * tune * drop / sr;
    body2.phase += 330.0f * tune * drop / sr;
    body.phase -= std::floor(body.phase);
    body2.phase -= std::floor(body2.phase);
    const float bodyEnv = std::exp(-t * 28.0f / s.decay);
    f1.process(n);
    f2.process(f1.high);
    const float wires = f2.low * std::exp(-t * 13.0f / s.decay) * (0.6f + 0.8f * s.snap);
    // The attack lasts 1/1500 s, about 29 samples.
    const float attack = std::min(1.0f, t * 1500.0f);
    // Body and wires about equal in level: a snare, not a burst of hiss.
    return attack * ((0.8f * b1 + 0.45f * b2) * bodyEnv + wires * 0.75f);
}

float DrumVoice::renderHat(float t, float decaySeconds) {
    // The mix is high-passed at 6.5..9.5 kHz, then band-passed at 9.5..11.5 kHz. Closed hats decay
    // with a 28 ms time constant, open hats with 160 ms, each times s.decay.
    const float x = 0.55f * metallic() + 0.45f * noise.next();
    f1.process(x);
    f2.process(f1.high);
    const float env = std::min(1.0f, t * 2000.0f) * std::exp(-t / (decaySeconds * s.decay));
    return (f2.band * 0.7f + f1.high * 0.3f) * env * 1.3f;
}

float DrumVoice::renderCrash(float t) {
    const float x = 0.4f * metallic() + 0.6f * noise.next();
    f1.process(x);
    f2.process(f1.high);
    // A fast 1/9 s layer plus a slow layer whose time constant is s.decay/1.6 seconds.
    const float env = std::min(1.0f, t * 600.0f) *
                      (0.55f * std::exp(-t * 9.0f) + 0.45f * std::exp(-t * 1.6f / s.decay));
    return f2.low * env * 1.1f;
}

float DrumVoice::renderTom(float t) {
    // Tune includes pitchOffset, matching f1's band set in start().
    const float tune = s.tune * std::exp2(pitchOffset / 12.0f);
    // The pitch starts at 1.5×95×tune Hz and settles to 95×tune with a 1/18 s time constant.
    const float f = 95.0f * tune * (1.0f + 0.5f * std::exp(-t * 18.0f));
    const float b = std::sin(2.0f * pi * body.phase);
    body.phase += f / sr;
    body.phase -= std::floor(body.phase);
    f1.process(noise.next());
    const float env = std::min(1.0f, t * 1000.0f) * std::exp(-t * 6.0f / s.decay);
    return std::tanh(1.3f * (b + 0.25f * f1.band * std::exp(-t * 30.0f)) * env);
}

float DrumVoice::renderImpact(float t) {
    // A deep boom (falling sine), a rumble (low-passed noise closing down)
    // and a crack at the front: the score's explosions.
    const float f = 34.0f * s.tune + 80.0f * std::exp(-t * 6.0f);
    const float b = std::sin(2.0f * pi * body.phase);
    body.phase += f / sr;
    body.phase -= std::floor(body.phase);
    if (age % controlInterval == 0) {
        // f1's cutoff closes from 2750 Hz toward 150 Hz. f2's highpass at 2.5 kHz supplies the
        // crack. The update runs at age 0, so both are valid from the first sample.
        f1.setup(150.0f + 2600.0f * std::exp(-t * 4.0f), 0.1f);
        f2.setup(2500.0f, 0.0f);
    }
    const float n = noise.next();
    f1.process(n);
    f2.process(n);
    const float boom = b * std::exp(-t * 1.6f / s.decay);
    const float rumble = f1.low * 1.6f * std::exp(-t * 1.2f / s.decay);
    const float crack = f2.high * std::exp(-t * 40.0f) * s.snap;
    const float attack = std::min(1.0f, t * 400.0f);
    // The sub drop: a sine gliding from 70 Hz down to 36 Hz, felt more than
    // heard, added after the saturation so it stays a clean tone (the
    // master's 30 Hz high-pass leaves it whole; nothing reaches 20 Hz).
    const float dropHz = 36.0f + 34.0f * std::exp(-t * 5.0f);
    // It fades in over 80 ms, after the crack and the boom's first swing,
    // so its peaks do not stack on theirs. It never falls under 55 % of a
    // full hit's (render() scales everything by the velocity), so a soft
    // blast, one the music does not want to crack through its mids, still
    // moves air.
    const float drop = std::sin(2.0f * pi * body2.phase) * std::exp(-t * 1.4f / s.decay) *
                       std::min(1.0f, t * 12.0f) * std::max(velocity, 0.55f) / std::max(velocity, 0.01f);
    body2.phase += dropHz / sr;
    body2.phase -= std::floor(body2.phase);
    // The drop sits outside the tanh, so the return can exceed 1. Example: at velocity 0.2 the
    // drop is scaled by 2.75, and render()'s ×0.2 leaves it at 0.55 of full.
    return std::tanh(attack * (0.9f * boom + rumble + crack) * 1.2f) * 0.8f + 0.55f * drop;
}

float DrumVoice::renderRiser(float t, bool reverse) {
    // u is progress 0..1 over the length (at least 10 ms). endFade reaches 0 in the last 12 ms,
    // just as render() ends the voice at t ≥ length.
    const float u = std::clamp(t / std::max(length, 0.01f), 0.0f, 1.0f);
    const float endFade = std::clamp((length - t) / 0.012f, 0.0f, 1.0f);
    if (reverse) {
        f1.process(0.5f * metallic() + 0.5f * noise.next());
        // The reverse swell grows as u³ through f1's highpass at 4..7 kHz set in start().
        return f1.high * u * u * u * endFade * 1.4f;
    }
    // The band sweeps from 250 Hz to 8000 Hz (2^5) over the length.
    if (age % controlInterval == 0) f1.setup(250.0f * std::exp2(u * 5.0f), 0.55f);
    f1.process(noise.next());
    // A sine a few octaves under the noise band rising with it.
    const float b = std::sin(2.0f * pi * body.phase);
    // The sine rises from 110 Hz to about 622 Hz (2^2.5 times).
    body.phase += 110.0f * std::exp2(u * 2.5f) / sr;
    body.phase -= std::floor(body.phase);
    return (f1.band * 1.3f + 0.25f * b) * u * u * endFade;
}

float DrumVoice::render() {
    // t is taken before age increments, so the first sample has t = 0.
    const float t = float(age) / sr;
    float x = 0.0f;
    switch (s.kind) {
    case DrumKind::kick: x = renderKick(t); break;
    case DrumKind::snare: x = renderSnare(t, false); break;
    case DrumKind::clap: x = renderSnare(t, true); break;
    case DrumKind::closedHat: x = renderHat(t, 0.028f); break;
    case DrumKind::openHat: x = renderHat(t, 0.16f); break;
    case DrumKind::crash: x = renderCrash(t); break;
    case DrumKind::tom: x = renderTom(t); break;
    case DrumKind::impact: x = renderImpact(t); break;
    case DrumKind::riser: x = renderRiser(t, false); break;
    case DrumKind::reverse: x = renderRiser(t, true); break;
    }
    ++age;
    const bool swell = s.kind == DrumKind::riser || s.kind == DrumKind::reverse;
    const float life = swell ? length : drumLife(s.kind) * s.decay;
    // The sample at which t reaches life is still returned.
    if (t >= life) sounding = false;
    return x * velocity;
}

// ---------------------------------------------------------------- delay

void StereoDelay::init(float maxSeconds) {
    // One second gives 44104 samples.
    const size_t n = size_t(maxSeconds * sr) + 4;
    left.assign(n, 0.0f);
    right.assign(n, 0.0f);
    writePos = 0;
}

void StereoDelay::setTime(float seconds) {
    // Requires init() first. The clamp keeps the read point at least one sample behind the write
    // point. Example: 0.25 s gives tap 11025.
    const int newTap = std::clamp(int(seconds * sr), 1, int(left.size()) - 2);
    // An unchanged time does not restart the crossfade.
    if (newTap == tap) return;
    oldTap = tap;
    tap = newTap;
    // The crossfade lasts 1764 samples. w goes from 1 (old tap) toward 0.
    fade = int(0.04f * sr);
}

void StereoDelay::process(float inL, float inR, float& outL, float& outR) {
    const int n = int(left.size());
    auto read = [&](const std::vector<float>& b, int d) {
        // A delay d below n needs only one wrap.
        int p = writePos - d;
        if (p < 0) p += n;
        return b[size_t(p)];
    };
    float l = read(left, tap), r = read(right, tap);
    if (fade > 0) {
        const float w = float(fade) / (0.04f * sr);
        l = l * (1.0f - w) + read(left, oldTap) * w;
        r = r * (1.0f - w) + read(right, oldTap) * w;
        --fade;
    }
    // One-pole lowpass on the echoes: damp 0 passes them unchanged, and values toward 1 darken
    // them.
    lpL += (1.0f - damp) * (l - lpL);
    lpR += (1.0f - damp) * (r - lpR);
    // Ping-pong: the input enters on the left, each echo crosses over.
    left[size_t(writePos)] = 0.5f * (inL + inR) + lpR * feedback;
    right[size_t(writePos)] = lpL * feedback;
    writePos = writePos + 1 == n ? 0 : writePos + 1;
    // Only the delayed signal is returned, with no dry part.
    outL = l;
    outR = r;
}

// ---------------------------------------------------------------- reverb

void Reverb::init(float roomSize, float damping, float predelaySeconds) {
    static constexpr int combTune[8] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
    static constexpr int allTune[4] = {556, 441, 341, 225};
    constexpr int spread = 23;
    for (int i = 0; i < 8; ++i) {
        // init() rebuilds every buffer zeroed, clearing any tail.
        combL[i] = Comb{std::vector<float>(size_t(combTune[i]), 0.0f), 0, 0.0f};
        combR[i] = Comb{std::vector<float>(size_t(combTune[i] + spread), 0.0f), 0, 0.0f};
    }
    for (int i = 0; i < 4; ++i) {
        allL[i] = Allpass{std::vector<float>(size_t(allTune[i]), 0.0f), 0};
        allR[i] = Allpass{std::vector<float>(size_t(allTune[i] + spread), 0.0f), 0};
    }
    // roomSize 0..1 gives feedback 0.7..0.98, and damping 0..1 gives damp 0..0.4.
    feedback = 0.7f + 0.28f * roomSize;
    damp = 0.4f * damping;
    // At least one sample. Example: 0.02 s gives 882 samples.
    pre.assign(size_t(std::max(1.0f, predelaySeconds * sr)), 0.0f);
    prePos = 0;
}

void Reverb::process(float inL, float inR, float& outL, float& outR) {
    // The read comes before the write, so the predelay is exactly pre.size() samples. The input is
    // summed to mono and scaled down because eight high-feedback combs add together.
    const float delayed = pre[size_t(prePos)];
    pre[size_t(prePos)] = (inL + inR) * 0.015f;
    prePos = prePos + 1 == int(pre.size()) ? 0 : prePos + 1;

    auto comb = [this](Comb& c, float x) {
        const float y = c.buf[size_t(c.pos)];
        // A one-pole lowpass inside the feedback loop; damp 0 makes store equal y.
        c.store = y * (1.0f - damp) + c.store * damp;
        c.buf[size_t(c.pos)] = x + c.store * feedback;
        c.pos = c.pos + 1 == int(c.buf.size()) ? 0 : c.pos + 1;
        return y;
    };
    auto allpass = [](Allpass& a, float x) {
        const float b = a.buf[size_t(a.pos)];
        // Fixed allpass feedback of 0.5; the output is the delayed value minus the input.
        a.buf[size_t(a.pos)] = x + b * 0.5f;
        a.pos = a.pos + 1 == int(a.buf.size()) ? 0 : a.pos + 1;
        return b - x;
    };
    float l = 0.0f, r = 0.0f;
    for (int i = 0; i < 8; ++i) {
        // Both sides get the same mono signal; the stereo difference comes only from the 23-sample
        // longer lines.
        l += comb(combL[i], delayed);
        r += comb(combR[i], delayed);
    }
    for (int i = 0; i < 4; ++i) {
        l = allpass(allL[i], l);
        r = allpass(allR[i], r);
    }
    outL = l;
    outR = r;
}

// ---------------------------------------------------------------- limiter

void limitPeaks(std::vector<float>& left, std::vector<float>& right, float ceiling,
                float lookaheadSeconds, float releaseSeconds, std::vector<float>* gains) {
    const size_t n = left.size();
    // At least one sample. Example: 5 ms gives 220.
    const size_t look = std::max<size_t>(1, size_t(lookaheadSeconds * sr));
    std::vector<float> gain(n);
    for (size_t i = 0; i < n; ++i) {
        const float peak = std::max(std::fabs(left[i]), std::fabs(right[i]));
        // Example: peak 1.5 with ceiling 1 needs a gain of 0.6667.
        gain[i] = peak > ceiling ? ceiling / peak : 1.0f;
    }
    // Sliding minimum over the next `look` samples (monotonic deque).
    std::vector<float> held(n);
    std::deque<size_t> q;
    // Walking backwards, the deque holds indices whose gains rise from front to back. The front is
    // the minimum over i..i+look, which is look+1 samples.
    for (size_t i = n; i-- > 0;) {
        while (!q.empty() && gain[q.back()] >= gain[i]) q.pop_back();
        q.push_back(i);
        while (q.front() > i + look) q.pop_front();
        held[i] = gain[q.front()];
    }
    // Release: recover towards 1 no faster than the release time allows.
    const float rel = 1.0f - std::exp(-1.0f / (releaseSeconds * sr));
    float g = 1.0f;
    for (size_t i = 0; i < n; ++i) {
        // Taking the minimum lets reductions, already moved ahead by the hold, apply at once,
        // while recovery stays slow.
        g = std::min(held[i], g + (1.0f - g) * rel);
        held[i] = g;
    }
    // A moving average over the lookahead turns the steps into ramps; every
    // average still covers the held minimum, so no peak exceeds the ceiling.
    double sum = 0.0;
    if (gains) gains->resize(n);
    for (size_t i = 0; i < n; ++i) {
        sum += held[i];
        if (i >= look) sum -= held[i - look];
        // The first samples average over fewer values, i+1 of them. The double sum limits rounding
        // drift.
        const size_t count = std::min(i + 1, look);
        const float smooth = float(sum / double(count));
        left[i] *= smooth;
        right[i] *= smooth;
        if (gains) (*gains)[i] = smooth;
    }
}

}  // namespace music
