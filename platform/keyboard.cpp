// Terminal input: bytes become keys and mouse reports in queues, so that the waits'
// key-press check can see keys that PollKey has not taken yet.
#include <algorithm>
#include <optional>

#include "platform/console.h"
#include "platform/console_state.h"

namespace zentrix {
namespace {

// A lone Escape is only a key once nothing has followed it for this long.
constexpr double kEscapeDelaySeconds = 0.025;
// A paste whose end marker has not come after this long of silence never gets one.
constexpr double kPasteQuietSeconds = 1.0;

// GNU screen holds a lone ESC for as long as mouse reporting is on, until the terminal
// outside sends more. While idle inside screen, the program asks that terminal (through
// screen, in a passed-through string) for a status report this often, which releases the
// ESC glued in front of the report.
constexpr double kScreenEscapeProbeMs = 200;
constexpr std::string_view kScreenEscapeProbe = "\x1bP\x1b[5n\x1b\\";

// What the queues hold at most: more than a user types or clicks while the program is busy
// (a click sounds for 50 ms, an error message shows for 2 s, and every key that selects a
// button discards what waits behind it), far less than a flood of input could fill.
constexpr std::size_t kMaxQueuedKeys = 64;
constexpr std::size_t kMaxQueuedMouseReports = 64;
constexpr std::size_t kMaxQueuedPastes = 4;

InputState& Input() {
    return Console().input;
}

MouseReport ToScreenCells(MouseReport report) {
    ConsoleState& c = Console();
    ScreenOrigin origin = OriginFor(c.backend->Size());
    report.col = std::clamp(report.col - origin.col, 0, kScreenCols - 1);
    report.row = std::clamp(report.row - origin.row, 0, kScreenRows - 1);
    return report;
}

void Queue(std::vector<InputEvent>& events) {
    InputState& in = Input();
    // While the notice for a too small terminal is shown the calculator is out of sight:
    // keys, pastes and presses there must not work it blind. Releases still end a press
    // begun before.
    bool hidden = !FitsScreen(Console().backend->Size());
    for (InputEvent& e : events) {
        if (hidden && (e.kind != InputEvent::Kind::kMouse || e.mouse.buttons != 0)) continue;
        if (e.kind == InputEvent::Kind::kKey) {
            // A key beyond the cap is dropped, but it was pressed: the waits still see it.
            if (in.keys.size() < kMaxQueuedKeys) in.keys.push_back(std::move(e.key));
            ++in.keysReceived;
        } else if (e.kind == InputEvent::Kind::kPaste) {
            // A paste beyond the cap is dropped like a key beyond it.
            if (in.pastes.size() < kMaxQueuedPastes) {
                in.pastes.push_back({std::move(e.paste), in.keysReceived});
            }
            ++in.pastesReceived;
        } else if (Console().mouse) {
            // Beyond the cap the newest report takes the place of the last one, so the
            // queue always ends with where the mouse is and which buttons are down now.
            if (in.mouse.size() < kMaxQueuedMouseReports) {
                in.mouse.push_back(ToScreenCells(e.mouse));
            } else {
                in.mouse.back() = ToScreenCells(e.mouse);
            }
        }
    }
}

void Decode(bool escapeExpired) {
    InputState& in = Input();
    in.decoded.clear();
    DecodeInput(in.pending, escapeExpired, in.decoder, in.decoded);
    Queue(in.decoded);
}

bool PasteQuietTooLong() {
    InputState& in = Input();
    return in.decoder.inPaste &&
           Console().backend->Now() - in.lastReadAt >= kPasteQuietSeconds - 1e-9;
}

// Whether the oldest waiting paste comes before every waiting key.
bool PasteIsNext() {
    InputState& in = Input();
    if (in.pastes.empty()) return false;
    const std::uint64_t keysTaken = in.keysReceived - in.keys.size();
    return keysTaken >= in.pastes.front().afterKeys;
}

bool EscapeDelayOver() {
    InputState& in = Input();
    return !in.pending.empty() &&
           Console().backend->Now() - in.pendingSince >= kEscapeDelaySeconds - 1e-9;
}

bool EscapeHeldOutside() {
    const ConsoleState& c = Console();
    return c.mouse && c.traits.multiplexer == Multiplexer::kScreen;
}

// How long an idle PollKey may block: until a pending Escape becomes a key, a paste without
// its end is given up, or the next probe for an Escape held outside is due; else for ever.
double IdleTimeoutMs() {
    InputState& in = Input();
    const double now = Console().backend->Now();
    std::optional<double> left;  // seconds until the soonest of them
    auto due = [&left](double seconds) { left = std::min(left.value_or(seconds), seconds); };
    if (in.decoder.inPaste) due(in.lastReadAt + kPasteQuietSeconds - now);
    if (!in.pending.empty()) {
        due(in.pendingSince + kEscapeDelaySeconds - now);
    } else if (EscapeHeldOutside()) {
        due(kScreenEscapeProbeMs / 1000.0);
    }
    if (!left) return -1;
    return std::max(0.0, *left * 1000.0);
}

}  // namespace

void PumpInput() {
    ConsoleState& c = Console();
    InputState& in = c.input;
    char buffer[4096];
    for (;;) {
        std::size_t n = c.backend->Read(buffer, sizeof buffer);
        if (n == 0) break;
        in.lastReadAt = c.backend->Now();
        if (in.pending.empty()) in.pendingSince = c.backend->Now();
        in.pending.append(buffer, n);
        Decode(false);
        if (in.pending.empty()) continue;
        // Whatever stays pending is the start of a sequence that arrived just now.
        in.pendingSince = c.backend->Now();
    }
    if (EscapeDelayOver()) Decode(true);
    if (PasteQuietTooLong()) {
        std::vector<InputEvent> events;
        EndUnfinishedPaste(in.decoder, events);
        Queue(events);
        Decode(false);  // what waited behind the paste is keys again
    }
}

bool KeyPressCheck() {
    PumpInput();
    InputState& in = Input();
    const std::uint64_t received = in.keysReceived + in.pastesReceived;
    bool fresh = in.checkedOnce && received != in.keysAtLastCheck;
    in.keysAtLastCheck = received;
    in.checkedOnce = true;
    return fresh;
}

namespace {
// Takes the oldest waiting key, or the empty text.
std::string TakeKey() {
    InputState& in = Input();
    if (in.keys.empty() || PasteIsNext()) return {};
    std::string key = std::move(in.keys.front());
    in.keys.pop_front();
    KeyPressCheck();
    return key;
}
}  // namespace

std::string PollKey() {
    PresentScreen();
    PumpInput();
    InputState& in = Input();
    if (in.keys.empty() && in.pastes.empty() && in.mouse.empty() && !in.activity) {
        // A whole pass of the main loop found nothing to do: rest until the terminal
        // speaks instead of spinning.
        double timeoutMs = IdleTimeoutMs();
        bool ready = Console().backend->WaitForInput(timeoutMs);
        if (!ready && in.pending.empty() && EscapeHeldOutside()) {
            SendToTerminal(kScreenEscapeProbe);
        }
        PresentScreen();  // a resize or resume repaints here
        PumpInput();
    }
    in.activity = false;
    return TakeKey();
}

std::optional<Paste> PollPaste() {
    if (!PasteIsNext()) return std::nullopt;
    InputState& in = Input();
    Paste paste = std::move(in.pastes.front().paste);
    in.pastes.pop_front();
    KeyPressCheck();
    return paste;
}

void FlushKeyboard() {
    PresentScreen();
    PumpInput();
    // As taking the keys and pastes one by one would, but in one go: the check after the last
    // one also reads what arrived meanwhile, and that goes too.
    InputState& in = Input();
    while (!in.keys.empty() || !in.pastes.empty()) {
        in.keys.clear();
        in.pastes.clear();
        KeyPressCheck();
    }
    // Clicks made while the program was busy count no more than keys typed meanwhile:
    // only where the mouse is now matters.
    if (in.mouse.size() > 1) in.mouse.erase(in.mouse.begin(), in.mouse.end() - 1);
}

}  // namespace zentrix
