/*
 * K-weights each channel with a shelf biquad followed by a high-pass biquad, adds the
 * channel-weighted squares in 100 ms steps, and, once four steps exist, records the mean square of
 * the last four as one block every step. Filter histories and the partial step sum persist between
 * add calls, so how the samples are split into calls does not change the blocks. blockLoudness and
 * gatedLoudness turn these energies into LUFS through the two gates.
 */
#include "media/ff_loudness_blocks.h"

#include <cmath>
#include <numeric>

namespace quillon::media {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kAbsoluteGateLufs = -70.0;
constexpr double kRelativeGateLu = -10.0;
constexpr int kStepsPerBlock = 4; // 400 ms blocks at 100 ms steps

} // namespace

GatingBlockMeter::GatingBlockMeter(int sampleRate, std::vector<double> channelWeights)
    : m_weights(std::move(channelWeights)), m_shelfHistory(m_weights.size()),
      m_highPassHistory(m_weights.size())
{
    // A non-positive rate falls back to 48000; the step is a tenth of a second rounded, at least
    // one frame, e.g. 4410 at 44100 Hz.
    const double rate = sampleRate > 0 ? sampleRate : 48000;
    m_stepFrames = std::max(1L, std::lround(rate / 10));
    // The two stages of the K-weighting, designed for any rate so that at 48 kHz they are the
    // coefficients BS.1770 lists: a high shelf of about +4 dB above 1.5 kHz ...
    {
        const double f0 = 1681.974450955533;
        const double gainDb = 3.999843853973347;
        const double q = 0.7071752369554196;
        // Pre-warps the corner frequency for the bilinear transform, so the same curve results at
        // every sample rate.
        const double k = std::tan(kPi * f0 / rate);
        const double vh = std::pow(10.0, gainDb / 20);
        const double vb = std::pow(vh, 0.4996667741545416);
        const double a0 = 1 + k / q + k * k;
        m_shelf.b0 = (vh + vb * k / q + k * k) / a0;
        m_shelf.b1 = 2 * (k * k - vh) / a0;
        m_shelf.b2 = (vh - vb * k / q + k * k) / a0;
        m_shelf.a1 = 2 * (k * k - 1) / a0;
        m_shelf.a2 = (1 - k / q + k * k) / a0;
    }
    // ... and a high-pass at about 38 Hz.
    {
        const double f0 = 38.13547087602444;
        const double q = 0.5003270373238773;
        const double k = std::tan(kPi * f0 / rate);
        const double a0 = 1 + k / q + k * k;
        m_highPass.b0 = 1;
        m_highPass.b1 = -2;
        m_highPass.b2 = 1;
        m_highPass.a1 = 2 * (k * k - 1) / a0;
        m_highPass.a2 = (1 - k / q + k * k) / a0;
    }
}

// Direct form I: each channel keeps separate input and output history for each stage.
double GatingBlockMeter::Run(const Biquad& f, History& h, double x)
{
    const double y = f.b0 * x + f.b1 * h.x1 + f.b2 * h.x2 - f.a1 * h.y1 - f.a2 * h.y2;
    h.x2 = h.x1;
    h.x1 = x;
    h.y2 = h.y1;
    h.y1 = y;
    return y;
}

void GatingBlockMeter::add(const double* interleaved, int frames)
{
    const size_t channels = m_weights.size();
    if (channels == 0)
        return;
    for (int i = 0; i < frames; ++i) {
        const double* frame = interleaved + size_t(i) * channels;
        for (size_t c = 0; c < channels; ++c) {
            const double y =
                Run(m_highPass, m_highPassHistory[c], Run(m_shelf, m_shelfHistory[c], frame[c]));
            m_stepSum += m_weights[c] * y * y;
        }
        // When a step completes, it enters a sliding window of the last four steps; each later
        // step then yields a new block overlapping the previous one by three steps.
        if (++m_framesInStep < m_stepFrames)
            continue;
        m_steps.push_back(m_stepSum);
        m_stepSum = 0;
        m_framesInStep = 0;
        if (m_steps.size() > size_t(kStepsPerBlock))
            m_steps.erase(m_steps.begin());
        if (m_steps.size() == size_t(kStepsPerBlock))
            m_blocks.push_back(std::accumulate(m_steps.begin(), m_steps.end(), 0.0) /
                               double(kStepsPerBlock * m_stepFrames));
    }
}

double blockLoudness(double energy)
{
    // Zero energy maps to -1000 so silent blocks always fall below the absolute gate.
    return energy > 0 ? -0.691 + 10 * std::log10(energy) : -1000.0;
}

// The blocks surviving the absolute gate are averaged in energy, not in LUFS, and 10 LU below that
// average sets the relative gate. Example: blocks at -20 and -35 LUFS average to about -22.9,
// giving a gate of about -32.9, so only the -20 block counts and the result is -20.
double gatedLoudness(const std::vector<double>& blocks)
{
    double sum = 0;
    size_t count = 0;
    for (const double e : blocks) {
        if (blockLoudness(e) > kAbsoluteGateLufs) {
            sum += e;
            ++count;
        }
    }
    if (count == 0)
        return kAbsoluteGateLufs;
    const double relativeGate = blockLoudness(sum / double(count)) + kRelativeGateLu;
    sum = 0;
    count = 0;
    for (const double e : blocks) {
        const double l = blockLoudness(e);
        if (l > kAbsoluteGateLufs && l > relativeGate) {
            sum += e;
            ++count;
        }
    }
    return count == 0 ? kAbsoluteGateLufs : blockLoudness(sum / double(count));
}

} // namespace quillon::media
