// Waits and the clock. Every wait shows what was drawn before it begins.

#include "platform/console.h"
#include "platform/console_state.h"
#include "platform/whole_numbers.h"

namespace zentrix {

void Delay(int ms) {
    PresentScreen();
    if (ms > 0) Console().backend->SleepFor(ms);
}

void Sleep(int ms) {
    if (ms == -1) {
        while (!KeyPressCheck()) Delay(50);
        return;
    }
    if (ms < 100) {
        Delay(ms);
        return;
    }
    int left = ms;
    while (left > 50) {
        if (KeyPressCheck()) return;
        Delay(50);
        left -= 50;
    }
    Delay(left);
}

double Timer() {
    return static_cast<double>(FloorToInt64(Console().backend->Now() * 100.0)) / 100.0;
}

}  // namespace zentrix
