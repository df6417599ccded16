// render: voices -> tracks -> buses -> master (see render.h).
#include "render.h"

#include <algorithm>
#include <cmath>
#include <thread>
#include <type_traits>
#include <xmmintrin.h>

#include "loudness.h"

namespace music {

namespace {

struct Buses {
    std::vector<float> dryL, dryR, revL, revR, dlyL, dlyR;
    explicit Buses(size_t n)
        : dryL(n), dryR(n), revL(n), revR(n), dlyL(n), dlyR(n) {}
};

// How far the kick presses the ducked tracks down, 0..1 per sample: a 4 ms
// dip after each kick that recovers over about 180 ms.
std::vector<float> kickEnvelope(const std::vector<NoteEvent>& kicks, size_t n) {
    std::vector<float> env(n, 0.0f);
    const float attack = 0.004f * sampleRate;
    const float decay = std::exp(-1.0f / (0.07f * sampleRate));
    for (const NoteEvent& k : kicks) {
        if (k.start < 0 || size_t(k.start) >= n) continue;
        float level = 1.0f;
        for (size_t i = size_t(k.start); i < n && level > 0.001f; ++i) {
            const float t = float(i - size_t(k.start));
            const float v = (t < attack ? t / attack : 1.0f) * level * k.velocity;
            if (t >= attack) level *= decay;
            env[i] = std::max(env[i], v);
        }
    }
    return env;
}

// Renders one track's events into the buses.
template <typename Voice>
void renderTrack(const Instrument& inst, const std::vector<NoteEvent>& events,
                 const std::vector<float>& duck, Buses& buses, size_t n,
                 const std::vector<SectionTiming>& timing, std::vector<double>* energy) {
    size_t section = 0;
    std::vector<Voice> voices(size_t(std::max(1, inst.voices)));
    std::vector<int64_t> ends(voices.size(), 0);
    const float angle = (std::clamp(inst.pan, -1.0f, 1.0f) + 1.0f) * 0.25f * pi;
    const float panL = std::cos(angle) * 1.41421356f, panR = std::sin(angle) * 1.41421356f;
    size_t next = 0;
    float lastPitch = 0.0f;
    for (size_t i = 0; i < n; ++i) {
        while (next < events.size() && events[next].start <= int64_t(i)) {
            const NoteEvent& e = events[next++];
            // A free voice, else the one that has sounded longest.
            size_t slot = 0;
            int oldest = -1;
            for (size_t v = 0; v < voices.size(); ++v) {
                if (!voices[v].active()) {
                    slot = v;
                    oldest = -2;
                    break;
                }
                if (voices[v].age > oldest) {
                    oldest = voices[v].age;
                    slot = v;
                }
            }
            if constexpr (std::is_same_v<Voice, ToneVoice>) {
                voices[slot].start(inst.tone, e.pitch, e.velocity, e.brightness, e.seed, lastPitch);
                lastPitch = e.pitch;
            } else {
                voices[slot].start(inst.drum, e.velocity, float(e.length) / sampleRate, e.seed, e.pitch);
            }
            ends[slot] = e.start + e.length;
        }
        float l = 0.0f, r = 0.0f;
        for (size_t v = 0; v < voices.size(); ++v) {
            Voice& voice = voices[v];
            if (!voice.active()) continue;
            if constexpr (std::is_same_v<Voice, ToneVoice>) {
                if (int64_t(i) == ends[v]) voice.release();
                float vl, vr;
                voice.render(vl, vr);
                l += vl;
                r += vr;
            } else {
                const float x = voice.render();
                l += x;
                r += x;
            }
        }
        const float g = inst.gain * (1.0f - inst.duck * duck[i]);
        l *= g * panL;
        r *= g * panR;
        if (energy) {
            while (section + 1 < timing.size() && timing[section + 1].start <= int64_t(i)) ++section;
            (*energy)[section] += double(l) * l + double(r) * r;
        }
        buses.dryL[i] += l;
        buses.dryR[i] += r;
        buses.revL[i] += l * inst.reverbSend;
        buses.revR[i] += r * inst.reverbSend;
        buses.dlyL[i] += l * inst.delaySend;
        buses.dlyR[i] += r * inst.delaySend;
    }
}

void applyGain(std::vector<float>& l, std::vector<float>& r, float g) {
    for (size_t i = 0; i < l.size(); ++i) {
        l[i] *= g;
        r[i] *= g;
    }
}

// The mastering stage each section sets (Section::trimDb, lowMidDb,
// presenceDb, topDb, width): bells at 160 Hz and 2.5 kHz and a high shelf
// at 6 kHz on both channels (the
// state-variable forms: bell x + k (G - 1) band, shelf G x + k (1 - A) A
// band + (1 - G) low with G = A^2), then the side signal high-passed at
// 150 Hz (24 dB per octave) and scaled, then the trim. The gains glide to
// a new section's values over about 40 ms, so a cut never clicks; the
// filters' frequencies never move.
struct MasterTone {
    std::array<Svf, 2> bell, presence, shelf, sideHigh;
    float bellGain = 0.0f, presenceGain = 0.0f, shelfAmp = 1.0f, width = 1.0f, trim = 1.0f;
    float bellAim = 0.0f, presenceAim = 0.0f, shelfAim = 1.0f, widthAim = 1.0f, trimAim = 1.0f;
    // Butterworth stages; the low bell's Q is about 1.2 (k = 0.85), the
    // presence bell's about 0.8, broad over 1.2-5 kHz.
    MasterTone() {
        constexpr float butterworth = (2.0f - 1.41421356f) / 1.94f;
        for (Svf& f : bell) f.setup(160.0f, (2.0f - 0.85f) / 1.94f);
        for (Svf& f : presence) f.setup(2500.0f, (2.0f - 1.25f) / 1.94f);
        for (Svf& f : shelf) f.setup(6000.0f, butterworth);
        for (Svf& f : sideHigh) f.setup(150.0f, butterworth);
    }
    // Sets the values the gains glide to from here on: section s's.
    void aim(const Section& s) {
        bellAim = std::pow(10.0f, s.lowMidDb / 20.0f) - 1.0f;
        presenceAim = std::pow(10.0f, s.presenceDb / 20.0f) - 1.0f;
        shelfAim = std::pow(10.0f, s.topDb / 40.0f);
        widthAim = s.width;
        trimAim = std::pow(10.0f, s.trimDb / 20.0f);
    }
    // One stereo sample through the stage, one glide step taken.
    void process(float l, float r, float& outL, float& outR) {
        constexpr float glide = 1.0f / (0.04f * sampleRate);
        bellGain += (bellAim - bellGain) * glide;
        presenceGain += (presenceAim - presenceGain) * glide;
        shelfAmp += (shelfAim - shelfAmp) * glide;
        width += (widthAim - width) * glide;
        trim += (trimAim - trim) * glide;
        float x[2] = {l, r};
        for (int c = 0; c < 2; ++c) {
            bell[size_t(c)].process(x[c]);
            x[c] += bellGain * bell[size_t(c)].k * bell[size_t(c)].band;
            presence[size_t(c)].process(x[c]);
            x[c] += presenceGain * presence[size_t(c)].k * presence[size_t(c)].band;
            const Svf& f = shelf[size_t(c)];
            shelf[size_t(c)].process(x[c]);
            const float a = shelfAmp;
            x[c] = a * a * x[c] + f.k * (1.0f - a) * a * f.band + (1.0f - a * a) * f.low;
        }
        const float mid = 0.5f * (x[0] + x[1]);
        const float side = 0.5f * (x[0] - x[1]);
        sideHigh[0].process(side);
        sideHigh[1].process(sideHigh[0].high);
        const float wide = sideHigh[1].high * width;
        outL = (mid + wide) * trim;
        outR = (mid - wide) * trim;
    }
};

}  // namespace

Mix renderSong(const Song& song, const Score& score, double seconds,
               std::vector<std::array<float, trackCount>>* levels) {
    // Flush denormals to zero: decaying filters and reverbs otherwise crawl.
    // The caller's floating-point mode is restored on return.
    const unsigned callerCsr = _mm_getcsr();
    _mm_setcsr(callerCsr | 0x8040);
    const size_t n = size_t(std::llround(std::min(seconds, song.length) * sampleRate));
    const std::vector<float> duck = kickEnvelope(score.tracks[size_t(Track::kick)], n);
    if (levels) levels->assign(score.timing.size(), {});
    auto renderGroup = [&](bool pads, Buses& buses) {
        for (int t = 0; t < trackCount; ++t) {
            const Instrument& inst = song.instruments[size_t(t)];
            // The pads are the costliest track; they share a thread with
            // the drums, everything else takes the other one.
            const bool padGroup = inst.kind == PatternKind::drum || Track(t) == Track::pad;
            if (padGroup != pads) continue;
            std::vector<double> energy(score.timing.size(), 0.0);
            std::vector<double>* meter = levels ? &energy : nullptr;
            if (inst.kind == PatternKind::drum)
                renderTrack<DrumVoice>(inst, score.tracks[size_t(t)], duck, buses, n, score.timing, meter);
            else
                renderTrack<ToneVoice>(inst, score.tracks[size_t(t)], duck, buses, n, score.timing, meter);
            for (size_t s = 0; levels && s < energy.size(); ++s) {
                const int64_t end = s + 1 < score.timing.size() ? score.timing[s + 1].start : int64_t(n);
                const double count = 2.0 * double(std::max<int64_t>(1, end - score.timing[s].start));
                (*levels)[s][size_t(t)] = float(10.0 * std::log10(energy[s] / count + 1e-12));
            }
        }
    };
    // Two fixed groups on two threads, summed in a fixed order afterwards:
    // the result does not depend on scheduling.
    Buses buses(n), other(n);
    std::thread worker([&] {
        _mm_setcsr(_mm_getcsr() | 0x8040);
        renderGroup(false, other);
    });
    renderGroup(true, buses);
    worker.join();
    auto add = [](std::vector<float>& a, const std::vector<float>& b) {
        for (size_t i = 0; i < a.size(); ++i) a[i] += b[i];
    };
    add(buses.dryL, other.dryL);
    add(buses.dryR, other.dryR);
    add(buses.revL, other.revL);
    add(buses.revR, other.revR);
    add(buses.dlyL, other.dlyL);
    add(buses.dlyR, other.dlyR);
    other = Buses(0);

    // Echo, synced to each section's tempo; it also feeds the reverb.
    StereoDelay delay;
    delay.init(2.0f);
    delay.feedback = song.delayFeedback;
    delay.damp = 0.45f;
    Reverb reverb;
    reverb.init(song.reverbRoom, song.reverbDamp, 0.02f);
    Mix mix;
    mix.left.assign(n, 0.0f);
    mix.right.assign(n, 0.0f);
    size_t section = 0;
    // The master high-pass: two 12 dB Butterworth stages at 30 Hz (24 dB
    // per octave) keep the impacts' and the bass's infrasound out while
    // the kick's 46 Hz passes almost whole.
    constexpr float butterworth = (2.0f - 1.41421356f) / 1.94f;
    std::array<Svf, 2> highL, highR;
    for (Svf& f : highL) f.setup(30.0f, butterworth);
    for (Svf& f : highR) f.setup(30.0f, butterworth);
    MasterTone tone;
    for (size_t i = 0; i < n; ++i) {
        while (section < score.timing.size() && score.timing[section].start <= int64_t(i)) {
            delay.setTime(float(song.delayBeats * score.timing[section].beatSamples / sampleRate));
            tone.aim(song.sections[section]);
            ++section;
        }
        float dl, dr, rl, rr;
        delay.process(buses.dlyL[i], buses.dlyR[i], dl, dr);
        reverb.process(buses.revL[i] + 0.3f * dl, buses.revR[i] + 0.3f * dr, rl, rr);
        highL[0].process(buses.dryL[i] + dl + rl);
        highR[0].process(buses.dryR[i] + dr + rr);
        highL[1].process(highL[0].high);
        highR[1].process(highR[0].high);
        tone.process(highL[1].high, highR[1].high, mix.left[i], mix.right[i]);
    }

    // Loudness to target, then the limiter; the limiter lowers loudness a
    // little, so the gain is corrected once from the limited result.
    const std::vector<float> rawL = mix.left, rawR = mix.right;
    const float ceiling = std::pow(10.0f, song.ceiling / 20.0f);
    float gainDb = float(song.targetLoudness - integratedLoudness(rawL, rawR, 0, n));
    std::vector<float> limiterGain;
    for (int pass = 0; pass < 3; ++pass) {
        mix.left = rawL;
        mix.right = rawR;
        applyGain(mix.left, mix.right, std::pow(10.0f, gainDb / 20.0f));
        limitPeaks(mix.left, mix.right, ceiling, 0.003f, 0.12f, &limiterGain);
        const double measured = integratedLoudness(mix.left, mix.right, 0, n);
        const double error = song.targetLoudness - measured;
        if (std::fabs(error) < 0.1) break;
        gainDb += float(error);
    }

    mix.reductionDb.assign((n + reductionBlock - 1) / reductionBlock, 0.0f);
    for (size_t i = 0; i < n; ++i) {
        float& deepest = mix.reductionDb[i / reductionBlock];
        deepest = std::max(deepest, -20.0f * std::log10(limiterGain[i]));
    }

    // Fades: a few milliseconds in, the song's fade at the end.
    const size_t fadeIn = size_t(0.005 * sampleRate);
    for (size_t i = 0; i < std::min(fadeIn, n); ++i) {
        const float g = float(i) / float(fadeIn);
        mix.left[i] *= g;
        mix.right[i] *= g;
    }
    const double fadeStart = (song.length - song.fadeOut) * sampleRate;
    for (size_t i = size_t(std::max(0.0, fadeStart)); i < n; ++i) {
        const float u = float((double(i) - fadeStart) / (song.fadeOut * sampleRate));
        const float g = std::cos(std::clamp(u, 0.0f, 1.0f) * 0.5f * pi);
        mix.left[i] *= g * g;
        mix.right[i] *= g * g;
    }
    mix.loudness = integratedLoudness(mix.left, mix.right, 0, n);
    for (size_t i = 0; i < n; ++i)
        mix.peak = std::max(mix.peak, std::max(std::fabs(mix.left[i]), std::fabs(mix.right[i])));
    _mm_setcsr(callerCsr);
    return mix;
}

std::vector<int16_t> toPcm16(const Mix& mix) {
    std::vector<int16_t> pcm(mix.left.size() * 2);
    auto conv = [](float x) {
        return int16_t(std::lrint(std::clamp(x * 32767.0f, -32768.0f, 32767.0f)));
    };
    for (size_t i = 0; i < mix.left.size(); ++i) {
        pcm[2 * i] = conv(mix.left[i]);
        pcm[2 * i + 1] = conv(mix.right[i]);
    }
    return pcm;
}

uint64_t hashPcm(const std::vector<int16_t>& pcm) {
    uint64_t h = 1469598103934665603ull;
    for (int16_t s : pcm) {
        const uint16_t u = uint16_t(s);
        h = (h ^ (u & 0xFFu)) * 1099511628211ull;
        h = (h ^ (u >> 8)) * 1099511628211ull;
    }
    return h;
}

}  // namespace music
