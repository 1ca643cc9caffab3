// The figures that `make bench` reports, each with its target, gathered while the
// benchmarks run and printed as one table at the end.
#pragma once

#include <string>

namespace zentrix::bench {

// Sets a figure of the table (the last value recorded wins).
void Record(const std::string& key, double value);

}  // namespace zentrix::bench
