// report: per-section measurements of a finished mix (see report.h).
#include "report.h"

#include <algorithm>
#include <cmath>

#include "loudness.h"
#include "render.h"

namespace music {

namespace {

// The resonance that gives the state-variable filter a Butterworth Q (0.707).
constexpr float butterworth = (2.0f - 1.41421356f) / 1.94f;

size_t sampleAt(double seconds, size_t n) {
    return std::min(n, size_t(std::llround(std::max(0.0, seconds) * sampleRate)));
}

}  // namespace

double bandLevel(const std::vector<float>& left, const std::vector<float>& right, size_t from,
                 size_t to, float lowHz, float highHz) {
    to = std::min(to, left.size());
    if (to <= from) return -200.0;
    double energy = 0.0;
    for (const std::vector<float>* x : {&left, &right}) {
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
    return 10.0 * std::log10(energy / double(2 * (to - from)) + 1e-20);
}

std::vector<SectionReport> reportSections(const Song& song, const std::vector<float>& left,
                                          const std::vector<float>& right,
                                          const std::vector<float>& reductionDb) {
    std::vector<SectionReport> out;
    const size_t n = left.size();
    for (const Section& s : song.sections) {
        SectionReport r;
        const size_t from = sampleAt(s.start, n), to = sampleAt(s.end, n);
        r.loudness = integratedLoudness(left, right, from, to);
        r.subUnderLow = bandLevel(left, right, from, to, 40.0f, 120.0f) -
                        bandLevel(left, right, from, to, 20.0f, 40.0f);
        const size_t b0 = std::min(reductionDb.size(), from / reductionBlock);
        const size_t b1 = std::min(reductionDb.size(), to / reductionBlock);
        size_t over = 0;
        for (size_t b = b0; b < b1; ++b) {
            r.reductionMax = std::max(r.reductionMax, double(reductionDb[b]));
            over += reductionDb[b] > 1.0f;
        }
        if (b1 > b0) r.reductionOver1 = double(over) / double(b1 - b0);
        out.push_back(r);
    }
    return out;
}

}  // namespace music
