// A second way to sound tones for when the first one turns out not to work: the Linux
// console's tone generator stands in for an audio device that is missing, whether the
// device says so at once or only after a long wait.
#include <utility>

#include "platform/linux/tone_output.h"

namespace zentrix {
namespace {

class FallbackToneOutput : public ToneOutput {
  public:
    FallbackToneOutput(std::unique_ptr<ToneOutput> first,
                       std::function<std::unique_ptr<ToneOutput>()> openSecond)
        : first_(std::move(first)), openSecond_(std::move(openSecond)) {
        if (!first_) OpenSecond();
    }

    void SetTone(double hz) override {
        if (first_ && first_->Failed()) {
            first_.reset();
            OpenSecond();
        }
        if (first_) {
            first_->SetTone(hz);
        } else if (second_) {
            second_->SetTone(hz);
        }
    }

    bool Failed() const override { return !first_ && !second_; }

  private:
    void OpenSecond() {
        if (openSecond_) second_ = openSecond_();
        openSecond_ = nullptr;
    }

    std::unique_ptr<ToneOutput> first_;
    std::function<std::unique_ptr<ToneOutput>()> openSecond_;
    std::unique_ptr<ToneOutput> second_;
};

}  // namespace

std::unique_ptr<ToneOutput> WithFallback(std::unique_ptr<ToneOutput> first,
                                         std::function<std::unique_ptr<ToneOutput>()> openSecond) {
    return std::make_unique<FallbackToneOutput>(std::move(first), std::move(openSecond));
}

}  // namespace zentrix
