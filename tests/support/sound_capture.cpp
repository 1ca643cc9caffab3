#include "tests/support/sound_capture.h"

#include <fstream>
#include <iterator>

namespace zentrix::testing {

std::vector<Segment> FindSegments(const std::vector<std::int16_t>& samples) {
    std::vector<Segment> segments;
    std::size_t i = 0;
    while (i < samples.size()) {
        if (samples[i] == 0) {
            ++i;
            continue;
        }
        const std::size_t first = i;
        // A square wave changes sign twice a cycle: the changes between the first and the
        // last one give the frequency without the error of the partial cycles at the ends.
        std::size_t firstChange = 0, lastChange = 0, changes = 0;
        for (++i; i < samples.size() && samples[i] != 0; ++i) {
            if ((samples[i] > 0) == (samples[i - 1] > 0)) continue;
            if (changes++ == 0) firstChange = i;
            lastChange = i;
        }
        const double hz = changes < 2 ? 0.0
                                      : static_cast<double>(changes - 1) / 2.0 /
                                            (static_cast<double>(lastChange - firstChange) / kRate);
        segments.push_back({first, i - first, hz});
    }
    return segments;
}

std::vector<std::int16_t> ReadSamples(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
    std::vector<std::int16_t> samples(bytes.size() / 2);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = static_cast<std::int16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                               (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
    }
    return samples;
}

}  // namespace zentrix::testing
