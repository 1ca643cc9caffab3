// The Linux console's own tone generator: the kernel programs the PC speaker (or its
// stand-in) when asked through the console's KIOCSOUND request, which never blocks.
#include <linux/kd.h>
#include <sys/ioctl.h>

#include <algorithm>

#include "platform/linux/tone_output.h"
#include "platform/whole_numbers.h"

namespace zentrix {
namespace {

// The kernel's KIOCSOUND takes a divisor of this clock; 0 silences the speaker.
constexpr double kConsoleToneClockHz = 1193180.0;

bool SetConsoleTone(int ttyFd, double hz) {
    unsigned long divisor = 0;
    if (hz > 0)
        divisor = static_cast<unsigned long>(
            RoundToInt64(std::clamp(kConsoleToneClockHz / hz, 1.0, 65535.0)));
    return ioctl(ttyFd, KIOCSOUND, divisor) == 0;
}

class ConsoleToneOutput : public ToneOutput {
  public:
    explicit ConsoleToneOutput(int ttyFd) : ttyFd_(ttyFd) {}
    ~ConsoleToneOutput() override { SetConsoleTone(ttyFd_, 0); }
    void SetTone(double hz) override { SetConsoleTone(ttyFd_, hz); }

  private:
    int ttyFd_;
};

}  // namespace

std::unique_ptr<ToneOutput> OpenConsoleToneOutput(int ttyFd) {
    // Silencing is the harmless way to ask: it fails on anything but a console we may use.
    if (ttyFd < 0 || !SetConsoleTone(ttyFd, 0)) return nullptr;
    return std::make_unique<ConsoleToneOutput>(ttyFd);
}

}  // namespace zentrix
