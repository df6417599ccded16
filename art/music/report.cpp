// report: per-section measurements of a finished mix (see report.h).
#include "report.h"

#include <algorithm>
#include <cmath>
#include <complex>

#include "loudness.h"
#include "render.h"

namespace music {

namespace {

// The resonance that gives the state-variable filter a Butterworth Q (0.707).
constexpr float butterworth = (2.0f - 1.41421356f) / 1.94f;

// Rounds to the nearest sample and clamps into [0, n], so a time before the start gives 0 and one
// past the end gives n, and every [from, to) built from it stays inside the buffer.
size_t sampleAt(double seconds, size_t n) {
    return std::min(n, size_t(std::llround(std::max(0.0, seconds) * sampleRate)));
}

// The ratios passed in are energy ratios, hence 10 log10; the 1e-20 turns a zero ratio into -200
// dB instead of minus infinity.
double toDb(double ratio) { return 10.0 * std::log10(ratio + 1e-20); }

// 0.67 Hz bins: a 36 Hz tone leaks nothing measurable under 20 Hz.
constexpr size_t fftSize = 65536;

// In-place radix-2 FFT of fftSize points.
void fft(std::vector<std::complex<double>>& x) {
    const size_t n = x.size();
    // Bit-reversal reorder: j is i with its bits reversed, advanced by carrying from the top bit
    // down. Swapping only when i < j moves each pair once. n must be a power of two.
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(x[i], x[j]);
    }
    // Butterfly passes over blocks of 2, 4, ..., n points; each block's twiddle w starts at 1 and
    // is multiplied by e^(-2πi/len) per step, the forward sign.
    for (size_t len = 2; len <= n; len <<= 1) {
        const double a = -2.0 * M_PI / double(len);
        const std::complex<double> step(std::cos(a), std::sin(a));
        for (size_t i = 0; i < n; i += len) {
            std::complex<double> w(1.0, 0.0);
            for (size_t k = 0; k < len / 2; ++k) {
                const std::complex<double> u = x[i + k], v = x[i + k + len / 2] * w;
                x[i + k] = u + v;
                x[i + k + len / 2] = u - v;
                w *= step;
            }
        }
    }
}

// Per FFT bin, summed over Hann-windowed frames (half overlapping) of
// [from, to): the left and right power and their cross term.
struct Spectra {
    std::vector<double> ll, rr, lr;
};

Spectra spectra(const std::vector<float>& left, const std::vector<float>& right, size_t from,
                size_t to) {
    // Real input, so only bins 0 to fftSize/2 (DC to Nyquist) are kept.
    const size_t bins = fftSize / 2 + 1;
    Spectra s{std::vector<double>(bins), std::vector<double>(bins), std::vector<double>(bins)};
    // A span shorter than a frame is one frame, windowed over the span
    // alone and zero-padded, so a one-second hit is weighed whole.
    const size_t frame = std::min(fftSize, to - from);
    std::vector<double> window(frame);
    for (size_t i = 0; i < frame; ++i) window[i] = 0.5 - 0.5 * std::cos(2.0 * M_PI * double(i) / double(frame));
    std::vector<std::complex<double>> l(fftSize), r(fftSize);
    // The hop is half a frame, so consecutive Hann frames overlap by half.
    for (size_t start = from; start < to; start += frame / 2) {
        for (size_t i = 0; i < fftSize; ++i) {
            const size_t k = start + i;
            // Samples past the frame or past `to` are zeroed, so the last frame may be partly
            // zero-padded.
            const bool in = i < frame && k < to;
            l[i] = in ? left[k] * window[i] : 0.0;
            r[i] = in ? right[k] * window[i] : 0.0;
        }
        fft(l);
        fft(r);
        for (size_t b = 0; b < bins; ++b) {
            s.ll[b] += std::norm(l[b]);
            s.rr[b] += std::norm(r[b]);
            // Re(L·conj(R)) is the cross power; with ll and rr it gives the mid and side powers
            // and the bass correlation later.
            s.lr[b] += (l[b] * std::conj(r[b])).real();
        }
        // Stops once a frame reaches `to`; this also ends a span shorter than a frame after a
        // single frame.
        if (start + frame >= to) break;
    }
    return s;
}

}  // namespace

double bandLevel(const std::vector<float>& left, const std::vector<float>& right, size_t from,
                 size_t to, float lowHz, float highHz) {
    // An empty or inverted span returns -200, the same floor toDb gives; `right` must be at least
    // as long as `left`.
    to = std::min(to, left.size());
    if (to <= from) return -200.0;
    double energy = 0.0;
    for (const std::vector<float>* x : {&left, &right}) {
        // Fresh filters per channel, so the left channel's filter state never carries into the
        // right.
        Svf high1, high2, low1, low2;
        high1.setup(lowHz, butterworth);
        high2.setup(lowHz, butterworth);
        low1.setup(highHz, butterworth);
        low2.setup(highHz, butterworth);
        for (size_t i = from; i < to; ++i) {
            high1.process((*x)[i]);
            high2.process(high1.high);
            low1.process(high2.high);
            low2.process(low1.low);
            energy += double(low2.low) * low2.low;
        }
    }
    // Divides by both channels' sample count, giving mean power per sample.
    return 10.0 * std::log10(energy / double(2 * (to - from)) + 1e-20);
}

Spectrum measureSpectrum(const std::vector<float>& left, const std::vector<float>& right,
                         size_t from, size_t to) {
    to = std::min(to, left.size());
    Spectrum out;
    if (to <= from) return out;
    const Spectra s = spectra(left, right, from, to);
    // Frequency of one bin, sampleRate / fftSize; bin b sits at b times this.
    const double hzPerBin = double(sampleRate) / fftSize;
    // Energy (both channels) of the bins in [lowHz, highHz).
    auto energy = [&](double lowHz, double highHz) {
        double e = 0.0;
        for (size_t b = 0; b < s.ll.size(); ++b) {
            const double f = double(b) * hzPerBin;
            if (f >= lowHz && f < highHz) e += s.ll[b] + s.rr[b];
        }
        return e;
    };
    const double total = energy(0.0, 1e9);
    auto share = [&](double lowHz, double highHz) { return toDb(energy(lowHz, highHz) / total); };
    auto loudestThird = [&](std::initializer_list<double> centres) {
        double best = -200.0;
        // cbrt(sqrt(2)) is 2^(1/6), so each band is a third octave around its centre: 160 Hz gives
        // about 142.5 to 179.6 Hz.
        for (double c : centres) best = std::max(best, share(c / std::cbrt(std::sqrt(2.0)), c * std::cbrt(std::sqrt(2.0))));
        return best;
    };
    out.below20 = share(0.0, 20.0);
    out.sub = share(20.0, 40.0);
    out.low50to80 = loudestThird({50.0, 63.0, 80.0});
    out.lowMid125to200 = loudestThird({125.0, 160.0, 200.0});
    out.lows100to200 = share(100.0, 200.0);
    out.mids500to4k = share(500.0, 4000.0);
    // One octave centred on 4 kHz: about 2828 to 5657 Hz.
    out.octave4k = share(4000.0 / std::sqrt(2.0), 4000.0 * std::sqrt(2.0));
    out.top8to16k = share(8000.0, 16000.0);
    out.air10to16k = share(10000.0, 16000.0);
    double mid = 0.0, side = 0.0, bl = 0.0, br = 0.0, blr = 0.0;
    for (size_t b = 0; b < s.ll.size(); ++b) {
        // |L+R|² = ll + rr + 2·lr and |L−R|² = ll + rr − 2·lr; the common factor a true mid/side
        // would carry cancels in the ratio.
        mid += s.ll[b] + s.rr[b] + 2.0 * s.lr[b];
        side += s.ll[b] + s.rr[b] - 2.0 * s.lr[b];
        const double f = double(b) * hzPerBin;
        if (f >= 20.0 && f < 150.0) {
            bl += s.ll[b];
            br += s.rr[b];
            blr += s.lr[b];
        }
    }
    out.sideToMid = toDb(side / (mid + 1e-30));
    // Normalised cross-correlation over 20 to 150 Hz: +1 for identical channels, 0 for unrelated,
    // −1 for opposite polarity; 1e-30 makes a silent span read 0.
    out.bassCorrelation = blr / std::sqrt(bl * br + 1e-30);
    return out;
}

std::vector<SectionReport> reportSections(const Song& song, const std::vector<float>& left,
                                          const std::vector<float>& right,
                                          const std::vector<float>& reductionDb) {
    std::vector<SectionReport> out;
    const size_t n = left.size();
    // Computed once for the whole song; reading i covers the 3 s ending at 0.1·(i+1) s, which the
    // section loop below relies on.
    const std::vector<double> shortTerm = shortTermLoudness(left, right);
    for (const Section& s : song.sections) {
        SectionReport r;
        const size_t from = sampleAt(s.start, n), to = sampleAt(s.end, n);
        r.loudness = integratedLoudness(left, right, from, to);
        // Level of 40-120 Hz minus that of 20-40 Hz, so a positive value means the sub sits under
        // the lows.
        r.subUnderLow = bandLevel(left, right, from, to, 40.0f, 120.0f) -
                        bandLevel(left, right, from, to, 20.0f, 40.0f);
        // Block indices of the section; b1 floors, so a partly covered last block is left out. An
        // empty reduction list gives b0 = b1 = 0 and leaves the reduction fields at their
        // defaults.
        const size_t b0 = std::min(reductionDb.size(), from / reductionBlock);
        const size_t b1 = std::min(reductionDb.size(), to / reductionBlock);
        size_t over = 0;
        for (size_t b = b0; b < b1; ++b) {
            if (reductionDb[b] > r.reductionMax) {
                r.reductionMax = reductionDb[b];
                r.reductionMaxAt = double(b * reductionBlock) / sampleRate;
            }
            over += reductionDb[b] > 1.0f;
        }
        // Counted in blocks, so this is the share of whole blocks over 1 dB.
        if (b1 > b0) r.reductionOver1 = double(over) / double(b1 - b0);
        for (size_t i = 0; i < shortTerm.size(); ++i) {
            const double end = 0.1 * double(i + 1);
            // A reading belongs to the section whose (start, end] holds its window's end; the 1e-9
            // keeps an end landing exactly on s.end despite rounding.
            if (end > s.start && end <= s.end + 1e-9 && shortTerm[i] > r.shortTermMax) {
                r.shortTermMax = shortTerm[i];
                r.shortTermMaxAt = end;
            }
        }
        r.spectrum = measureSpectrum(left, right, from, to);
        out.push_back(r);
    }
    return out;
}

double impactNear(const Score& score, double seconds) {
    // Starting distance at 0.1 accepts only impacts strictly closer than 0.1 s; on a tie the
    // earlier-listed impact wins.
    double best = seconds, distance = 0.1;
    for (const NoteEvent& e : score.tracks[size_t(Track::impact)]) {
        const double t = double(e.start) / sampleRate;
        if (std::fabs(t - seconds) < distance) {
            distance = std::fabs(t - seconds);
            best = t;
        }
    }
    return best;
}

HitReport measureHit(const std::vector<float>& left, const std::vector<float>& right,
                     double seconds) {
    const size_t n = left.size();
    HitReport h;
    h.seconds = seconds;
    const size_t hit = sampleAt(seconds, n);
    double loudest = -200.0;
    // 400 ms windows starting every 0.1 s from the hit up to 0.6 s after it, seven in all; the
    // 1e-9 keeps the last despite the accumulating step.
    for (double t = seconds; t + 0.4 <= seconds + 1.0 + 1e-9; t += 0.1)
        loudest = std::max(loudest, spanLoudness(left, right, sampleAt(t, n), sampleAt(t + 0.4, n)));
    h.jump = loudest - spanLoudness(left, right, sampleAt(seconds - 2.0, n), hit);
    auto peakDb = [&](size_t from, size_t to) {
        float peak = 0.0f;
        for (size_t i = from; i < to; ++i) peak = std::max({peak, std::fabs(left[i]), std::fabs(right[i])});
        // A silent span floors at -180 dBFS.
        return 20.0 * std::log10(std::max(peak, 1e-9f));
    };
    h.peakAfter = peakDb(hit, sampleAt(seconds + 0.1, n));
    h.peakBefore = peakDb(sampleAt(seconds - 2.0, n), hit);
    const Spectrum s = measureSpectrum(left, right, hit, sampleAt(seconds + 1.0, n));
    h.sub = s.sub;
    h.below20 = s.below20;
    return h;
}

DropReport measureDrop(const std::vector<float>& left, const std::vector<float>& right,
                       std::span<const double> momentary, double seconds) {
    DropReport d;
    d.seconds = seconds;
    // Reading i covers the 400 ms ending at (i + 1) * 0.1 s.
    auto index = [&](double t) { return std::min(momentary.size(), size_t(std::max(0.0, t * 10.0 - 1.0))); };
    std::vector<double> before(momentary.begin() + long(index(seconds - 8.0)),
                               momentary.begin() + long(index(seconds - 4.0)));
    if (before.empty()) return d;
    std::nth_element(before.begin(), before.begin() + long(before.size() / 2), before.end());
    // Median of the readings 8 to 4 s before the hit (the upper one when the count is even).
    const double reference = before[before.size() / 2];
    // The run of quiet readings ending at the hit (the last 200 ms may
    // already carry the riser's peak or the hit's pre-echo).
    size_t i = index(seconds - 0.2);
    size_t quiet = 0;
    while (i > 0 && momentary[i - 1] <= reference - 6.0) {
        --i;
        ++quiet;
    }
    if (quiet == 0) return d;
    // Adds back the 200 ms skipped before the hit.
    d.length = 0.1 * double(quiet) + 0.2;
    const size_t n = left.size();
    // Measured over the whole run up to the hit, the skipped 200 ms included.
    d.depth = reference - spanLoudness(left, right, sampleAt(seconds - d.length, n), sampleAt(seconds, n));
    return d;
}

double shortTermPercentile(std::span<const double> shortTerm, double from, double to, double p) {
    std::vector<double> v;
    for (size_t i = 0; i < shortTerm.size(); ++i) {
        const double end = 0.1 * double(i + 1);
        if (end >= from && end < to) v.push_back(shortTerm[i]);
    }
    if (v.empty()) return -200.0;
    std::sort(v.begin(), v.end());
    // Nearest-rank index round(p·(size − 1)): p = 0.5 over 5 readings picks index 2; the min
    // guards p above 1.
    return v[std::min(v.size() - 1, size_t(std::llround(p * double(v.size() - 1))))];
}

double shortTermMaxOutside(std::span<const double> shortTerm, double from, double to, double& at) {
    double best = -200.0;
    at = 0.0;
    for (size_t i = 0; i < shortTerm.size(); ++i) {
        const double end = 0.1 * double(i + 1);
        // The window [end − 3, end] is outside when it ends by `from` or starts at or after `to`,
        // each with a 1e-9 allowance.
        const bool outside = end <= from + 1e-9 || end - 3.0 >= to - 1e-9;
        if (outside && shortTerm[i] > best) {
            best = shortTerm[i];
            at = end;
        }
    }
    return best;
}

}  // namespace music
