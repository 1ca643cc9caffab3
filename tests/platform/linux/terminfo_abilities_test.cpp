// Erase and repeat sequences only for terminals whose description has them, and never the
// repeat inside a multiplexer, whatever TERM says there.
#include "platform/linux/terminfo_abilities.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace zentrix {
namespace {

// Sets or removes a variable for the life of the test, and puts the old value back.
class ScopedEnv {
  public:
    explicit ScopedEnv(const char* name) : name_(name) {
        const char* value = std::getenv(name);
        had_ = value != nullptr;
        if (had_) old_ = value;
    }
    ~ScopedEnv() { had_ ? setenv(name_, old_.c_str(), 1) : unsetenv(name_); }
    void Set(const char* value) { value ? setenv(name_, value, 1) : unsetenv(name_); }

  private:
    const char* name_;
    bool had_ = false;
    std::string old_;
};

TEST(TerminfoAbilitiesTest, FromTheDescriptionOfTerm) {
    ScopedEnv tmux("TMUX"), sty("STY");
    struct Case {
        const char* term;
        const char* tmux;
        const char* sty;
        bool erase, repeat;
    };
    static const Case kCases[] = {
        {"xterm-256color", nullptr, nullptr, true, true},
        {"xterm", nullptr, nullptr, true, true},
        {"linux", nullptr, nullptr, true, false},    // the console erases, has no repeat
        {"screen", nullptr, nullptr, false, false},  // screen erases in its own colours
        {"vt100", nullptr, nullptr, false, false},
        {"no-such-terminal", nullptr, nullptr, false, false},
        {nullptr, nullptr, nullptr, false, false},
        {"xterm-256color", "/tmp/tmux-0/default,1,0", nullptr, true, false},
        {"xterm-256color", nullptr, "1234.pts-0.host", false, false},
    };
    for (const Case& c : kCases) {
        tmux.Set(c.tmux);
        sty.Set(c.sty);
        TerminalTraits traits;
        traits.eraseInColor = traits.repeatGlyph = true;  // both are decided afresh
        ReadTerminfoAbilities(c.term, traits);
        SCOPED_TRACE(::testing::Message() << (c.term ? c.term : "(no TERM)") << " TMUX "
                                          << (c.tmux != nullptr) << " STY " << (c.sty != nullptr));
        EXPECT_EQ(traits.eraseInColor, c.erase);
        EXPECT_EQ(traits.repeatGlyph, c.repeat);
    }
}

}  // namespace
}  // namespace zentrix
