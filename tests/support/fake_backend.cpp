/*
 * Implements the scripted backend on a virtual clock, now_, kept in seconds. Send keeps arrivals
 * sorted by time, and Deliver moves the ones that are due into a readable buffer. WaitForInput
 * advances the clock either to the next arrival or by the timeout. Writes, tones and resize events
 * are recorded for tests to inspect.
 */
#include "tests/support/fake_backend.h"

#include <algorithm>
#include <cstring>

namespace zentrix::testing {

void FakeBackend::Send(std::string bytes, double atMs) {
    // Milliseconds become seconds to match now_.
    Arrival a{atMs / 1000.0, std::move(bytes)};
    // upper_bound places a new arrival after any with the same time, so bytes sent for one moment
    // stay in their sending order.
    auto pos = std::upper_bound(script_.begin(), script_.end(), a.at,
                                [](double t, const Arrival& x) { return t < x.at; });
    script_.insert(pos, std::move(a));
}

std::string FakeBackend::TakeOutput() {
    std::string out;
    out.swap(output_);
    return out;
}

void FakeBackend::SetSize(TerminalSize size) {
    size_ = size;
    events_ |= kEventResized;
}

void FakeBackend::Write(std::string_view bytes) {
    output_.append(bytes);
    ++writes_;
}

void FakeBackend::Deliver() {
    // The small tolerance lets an arrival scheduled for exactly now count as due despite rounding
    // in the conversion from milliseconds to seconds.
    while (!script_.empty() && script_.front().at <= now_ + 1e-12) {
        readable_ += script_.front().bytes;
        script_.pop_front();
    }
}

std::size_t FakeBackend::Read(char* buffer, std::size_t capacity) {
    Deliver();
    std::size_t n = std::min(capacity, readable_.size());
    std::memcpy(buffer, readable_.data(), n);
    readable_.erase(0, n);
    return n;
}

bool FakeBackend::WaitForInput(double timeoutMs) {
    ++waits_;
    Deliver();
    if (!readable_.empty() || events_ != 0) return true;
    if (script_.empty()) {
        // With no timeout and nothing scripted, the program would wait forever, so the script's
        // end is signalled instead.
        if (timeoutMs < 0) throw ScriptEnded();
        now_ += timeoutMs / 1000.0;
        return false;
    }
    double next = script_.front().at;
    // Example: at now 1.0 s with a 100 ms timeout and the next arrival at 1.5 s, the clock moves
    // to 1.1 s and the wait returns false.
    if (timeoutMs >= 0 && next > now_ + timeoutMs / 1000.0) {
        now_ += timeoutMs / 1000.0;
        return false;
    }
    now_ = std::max(now_, next);
    Deliver();
    return true;
}

unsigned FakeBackend::TakeEvents() {
    unsigned e = events_;
    events_ = 0;
    return e;
}

void FakeBackend::SleepFor(double ms) {
    if (onSleep) onSleep(ms);
    if (ms > 0) now_ += ms / 1000.0;
}

void FakeBackend::Speaker(double hz) {
    tones_.push_back({now_, hz});
    if (onSpeaker) onSpeaker(hz);
}

void FakeBackend::Exit(int code) {
    throw ProgramExited{code};
}

}  // namespace zentrix::testing
