// Reading back what ALSA's file plugin recorded: runs of sound, their pitch and length.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

namespace zentrix::testing {

inline constexpr double kRate = 48000.0;  // what the tone output asks for

// A run of sound between silences in the recorded stream.
struct Segment {
    std::size_t first;  // sample index
    std::size_t length;
    double hz;  // measured from its sign changes
    double Ms() const { return static_cast<double>(length) * 1000.0 / kRate; }
};

std::vector<Segment> FindSegments(const std::vector<std::int16_t>& samples);
// Signed 16-bit little-endian mono samples.
std::vector<std::int16_t> ReadSamples(const std::filesystem::path& path);

}  // namespace zentrix::testing
