// Feeds arbitrary terminal input to the decoder in reads of varying size.
//
// The input is a list of reads, each a control byte followed by up to 64 bytes: the low six
// bits of the control byte give the read's length - 1, the top bit says whether the escape
// delay has passed when the read is decoded.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/input_decoder.h"

namespace {

using zentrix::DecodeInput;
using zentrix::DecoderState;
using zentrix::InputEvent;

struct Read {
    std::string bytes;
    bool escapeExpired;
};

void Require(bool condition) {
    if (!condition) std::abort();
}

void CheckEvents(const std::vector<InputEvent>& events) {
    for (const InputEvent& e : events) {
        if (e.kind == InputEvent::Kind::kKey) {
            const bool ordinary = e.key.size() == 1 && static_cast<unsigned char>(e.key[0]) < 128;
            const bool extended = e.key.size() == 2 && e.key[0] == static_cast<char>(255);
            Require(ordinary || extended);
        } else if (e.kind == InputEvent::Kind::kPaste) {
            Require(e.key.empty() && e.paste.text.size() <= zentrix::kMaxPasteBytes);
        } else {
            Require(e.key.empty());
            Require(e.mouse.buttons >= 0 && e.mouse.buttons <= 7);
            Require(e.mouse.col >= 0 && e.mouse.row >= 0);
        }
    }
}

std::vector<Read> SplitIntoReads(const uint8_t* data, size_t size) {
    std::vector<Read> reads;
    size_t i = 0;
    while (i < size) {
        const uint8_t control = data[i++];
        const size_t length = std::min<size_t>((control & 0x3F) + 1, size - i);
        reads.push_back(
            {std::string(reinterpret_cast<const char*>(data + i), length), (control & 0x80) != 0});
        i += length;
    }
    return reads;
}

// The program's way of reading: each read decoded at once, the escape delay as the input says.
void CheckInvariants(const std::vector<Read>& reads) {
    std::string pending;
    DecoderState state;
    std::vector<InputEvent> events;
    for (const Read& read : reads) {
        pending += read.bytes;
        events.clear();
        DecodeInput(pending, read.escapeExpired, state, events);
        CheckEvents(events);
        Require(pending.size() < zentrix::kMaxSequenceBytes);
        if (read.escapeExpired) Require(pending.empty());
        Require(state.buttons >= 0 && state.buttons <= 7);
    }
    DecodeInput(pending, true, state, events);
    Require(pending.empty());
    zentrix::EndUnfinishedPaste(state, events);
    pending = "5";
    events.clear();
    DecodeInput(pending, false, state, events);
    Require(events.size() == 1 && events[0].kind == InputEvent::Kind::kKey &&
            events[0].key == "5" && pending.empty());
}

// Without the escape delay, where the reads split the input must not change what it means.
void CheckSplitsChangeNothing(const std::vector<Read>& reads) {
    std::string whole;
    for (const Read& read : reads) whole += read.bytes;
    DecoderState wholeState;
    std::vector<InputEvent> wholeEvents;
    DecodeInput(whole, false, wholeState, wholeEvents);
    DecodeInput(whole, true, wholeState, wholeEvents);

    std::string pending;
    DecoderState state;
    std::vector<InputEvent> events;
    for (const Read& read : reads) {
        pending += read.bytes;
        DecodeInput(pending, false, state, events);
    }
    DecodeInput(pending, true, state, events);
    Require(events == wholeEvents);
    Require(state.buttons == wholeState.buttons);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<Read> reads = SplitIntoReads(data, size);
    CheckInvariants(reads);
    CheckSplitsChangeNothing(reads);
    return 0;
}
