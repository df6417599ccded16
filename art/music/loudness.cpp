// loudness: BS.1770 K-weighted loudness (see loudness.h).
#include "loudness.h"

#include <algorithm>
#include <cmath>

#include "synth.h"

namespace music {

namespace {

// One second-order IIR section; b0–b2 weight the input and a1, a2 the fed-back output, with a0
// already divided out. z1 and z2 hold state between calls, so each channel and stage needs its own
// instance.
struct Biquad {
    double b0, b1, b2, a1, a2;
    double z1 = 0.0, z2 = 0.0;
    // Transposed direct form II: the output uses only the stored z1, then both states are updated
    // for the next sample.
    double process(double x) {
        const double y = b0 * x + z1;
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }
};

// The two K-weighting stages, derived from their analogue prototypes for
// the 44.1 kHz rate (the standard tabulates them for 48 kHz only).
void kWeighting(Biquad& shelf, Biquad& highPass) {
    const double fs = sampleRate;
    {
        const double gainDb = 3.999843853973347, f0 = 1681.974450955533, q = 0.7071752369554196;
        // A shelf gain of gainDb in dB gives this amplitude factor, the square root of the linear
        // gain.
        const double a = std::pow(10.0, gainDb / 40.0);
        const double w0 = 2.0 * M_PI * f0 / fs;
        const double alpha = std::sin(w0) / (2.0 * q);
        const double c = std::cos(w0), sa = 2.0 * std::sqrt(a) * alpha;
        const double a0 = (a + 1.0) - (a - 1.0) * c + sa;
        shelf = Biquad{a * ((a + 1.0) + (a - 1.0) * c + sa) / a0, -2.0 * a * ((a - 1.0) + (a + 1.0) * c) / a0,
                       a * ((a + 1.0) + (a - 1.0) * c - sa) / a0, 2.0 * ((a - 1.0) - (a + 1.0) * c) / a0,
                       ((a + 1.0) - (a - 1.0) * c - sa) / a0};
    }
    {
        const double f0 = 38.13547087602444, q = 0.5003270373238773;
        const double w0 = 2.0 * M_PI * f0 / fs;
        const double alpha = std::sin(w0) / (2.0 * q);
        const double c = std::cos(w0);
        const double a0 = 1.0 + alpha;
        highPass = Biquad{(1.0 + c) / 2.0 / a0, -(1.0 + c) / a0, (1.0 + c) / 2.0 / a0, -2.0 * c / a0,
                          (1.0 - alpha) / a0};
    }
}

// K-weighted power (sum of both channels' squares) per 100 ms quarter block.
std::vector<double> quarterPowers(const std::vector<float>& left, const std::vector<float>& right,
                                  size_t from, size_t to) {
    // Four filters, because each channel keeps its own shelf and high-pass state.
    Biquad sl{}, hl{}, sr{}, hr{};
    kWeighting(sl, hl);
    kWeighting(sr, hr);
    // 4410 samples at 44100 Hz; a trailing part shorter than this is dropped.
    const size_t quarter = sampleRate / 10;
    std::vector<double> powers;
    double acc = 0.0;
    size_t count = 0;
    for (size_t i = from; i < to; ++i) {
        const double l = hl.process(sl.process(left[i]));
        const double r = hr.process(sr.process(right[i]));
        acc += l * l + r * r;
        if (++count == quarter) {
            // Mean square per sample of both channels together, not averaged over channels.
            powers.push_back(acc / double(quarter));
            acc = 0.0;
            count = 0;
        }
    }
    return powers;
}

// Power 0 or below (silence or no blocks) maps to -200 instead of log10 of zero.
double toLufs(double power) { return power > 0.0 ? -0.691 + 10.0 * std::log10(power) : -200.0; }

}  // namespace

double integratedLoudness(const std::vector<float>& left, const std::vector<float>& right,
                          size_t from, size_t to) {
    // The end is clamped to the left channel's length.
    const std::vector<double> q = quarterPowers(left, right, from, std::min(to, left.size()));
    std::vector<double> blocks;
    // Each block averages four consecutive quarters (400 ms), one block per 100 ms: 10 quarters
    // give 7 blocks, and fewer than 4 give none, so the result is -200.
    for (size_t i = 3; i < q.size(); ++i) blocks.push_back((q[i - 3] + q[i - 2] + q[i - 1] + q[i]) / 4.0);
    auto gatedMean = [&](double threshold) {
        double sum = 0.0;
        size_t n = 0;
        for (double b : blocks)
            if (toLufs(b) > threshold) {
                sum += b;
                ++n;
            }
        return n ? sum / double(n) : 0.0;
    };
    // An empty absolute gate returns 0 from gatedMean, which ends here as -200.
    const double absolute = gatedMean(-70.0);
    if (absolute <= 0.0) return -200.0;
    // The relative threshold is 10 LU under the absolute-gated level: if that is -20 LUFS, only
    // blocks above -30 LUFS count.
    return toLufs(gatedMean(toLufs(absolute) - 10.0));
}

double spanLoudness(const std::vector<float>& left, const std::vector<float>& right, size_t from,
                    size_t to) {
    const std::vector<double> q = quarterPowers(left, right, from, std::min(to, left.size()));
    double sum = 0.0;
    for (double p : q) sum += p;
    // No gating: the plain mean of all whole quarters.
    return q.empty() ? -200.0 : toLufs(sum / double(q.size()));
}

namespace {

// Ungated loudness of a window of `quarters` 100 ms blocks, every 100 ms;
// the first windows cover what has played so far.
std::vector<double> slidingLoudness(const std::vector<float>& left, const std::vector<float>& right,
                                    size_t quarters) {
    const std::vector<double> q = quarterPowers(left, right, 0, left.size());
    std::vector<double> out(q.size());
    double sum = 0.0;
    for (size_t i = 0; i < q.size(); ++i) {
        sum += q[i];
        // Once the window is full, the oldest quarter leaves the running sum.
        if (i >= quarters) sum -= q[i - quarters];
        // The divisor grows from 1 up to quarters, so early entries average what has played.
        // max(0, …) stops rounding from making the sum slightly negative after subtraction.
        out[i] = toLufs(std::max(0.0, sum) / double(std::min(i + 1, quarters)));
    }
    return out;
}

}  // namespace

std::vector<double> shortTermLoudness(const std::vector<float>& left, const std::vector<float>& right) {
    // 30 quarters make a 3 s window.
    return slidingLoudness(left, right, 30);
}

std::vector<double> momentaryLoudness(const std::vector<float>& left, const std::vector<float>& right) {
    // 4 quarters make a 400 ms window.
    return slidingLoudness(left, right, 4);
}

}  // namespace music
