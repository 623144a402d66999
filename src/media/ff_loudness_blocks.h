#pragma once
// The gating blocks of ITU-R BS.1770 loudness: K-weighted sound cut into 400 ms blocks that
// overlap by 300 ms (one block every 100 ms), each kept as its channel-weighted mean square.
// Integrated loudness over any set of blocks (one track, or every track of an album together)
// follows from them with the absolute (-70 LUFS) and relative (-10 LU) gates. Plain
// arithmetic, no shared state: a meter belongs to the thread that feeds it.
#include <vector>

namespace quillon::media {

// Feeds interleaved samples (full scale 1.0) through the K-weighting filter and collects the
// energies of the complete blocks; the incomplete block at the end is not counted.
class GatingBlockMeter {
public:
    // `channelWeights` holds one weight per interleaved channel (1.0 for front channels, 1.41
    // for surround channels, 0 for the low-frequency channel).
    GatingBlockMeter(int sampleRate, std::vector<double> channelWeights);

    void add(const double* interleaved, int frames);
    const std::vector<double>& blocks() const { return m_blocks; }

private:
    struct Biquad {
        double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    };
    struct History {
        double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    };
    static double Run(const Biquad& f, History& h, double x);

    std::vector<double> m_weights;
    Biquad m_shelf;
    Biquad m_highPass;
    std::vector<History> m_shelfHistory; // per channel
    std::vector<History> m_highPassHistory;
    long m_stepFrames = 1;       // 100 ms
    long m_framesInStep = 0;     // of the step being summed
    double m_stepSum = 0;        // weighted squares of the step being summed
    std::vector<double> m_steps; // sums of the last complete steps, at most four
    std::vector<double> m_blocks;
};

// The loudness (LUFS) of one block energy; -70 and below for silence.
double blockLoudness(double energy);

// The integrated loudness (LUFS) of the gated blocks, -70 when none passes the absolute gate.
double gatedLoudness(const std::vector<double>& blocks);

} // namespace quillon::media
