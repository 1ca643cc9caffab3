// The program's own sound, recorded through ALSA's file plugin: a click for each key and
// the low tone with an error, each as long as it should be, with silence between.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/e2e/zentrix_screen.h"
#include "tests/support/pty_session.h"
#include "tests/support/sound_capture.h"

namespace zentrix::testing {
namespace {

namespace fs = std::filesystem;

// Fixture that gives each test a fresh temporary home directory, so the program finds only the
// sound device the test writes there; TearDown removes the whole directory.
class ProgramSoundTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp fills in the XXXXXX in place, so the pattern must be a writable array, not a
        // string literal.
        char pattern[] = "/tmp/zentrix-sound-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        home_ = pattern;
    }
    void TearDown() override { fs::remove_all(home_); }

    // Overwrites the default ALSA device in the temporary home's .asoundrc, and points HOME and
    // XDG_CONFIG_HOME there so the program reads that file rather than the real user's
    // configuration.
    PtyOptions WithDefaultDevice(const std::string& definition) {
        std::ofstream(home_ / ".asoundrc") << "pcm.!default " << definition << "\n";
        PtyOptions options;
        options.env["HOME"] = home_.string();
        options.env["XDG_CONFIG_HOME"] = (home_ / ".config").string();
        return options;
    }

    fs::path home_;
};

TEST_F(ProgramSoundTest, AKeyClicksAndAnErrorSoundsTheLowTone) {
    // The file plugin writes every played sample to out.raw as raw data, while the null slave
    // plays nothing.
    const fs::path out = home_ / "out.raw";
    PtySession zentrix(ZentrixCommand(),
                       WithDefaultDevice("{ type file slave.pcm \"null\" file \"" + out.string() +
                                         "\" format \"raw\" }"));
    ASSERT_TRUE(zentrix.WaitFor(FrameDrawn())) << zentrix.Dump();
    // Keys 300 ms apart leave clear silence between the 60 ms clicks, so each click comes out as
    // its own segment.
    zentrix.Type("7", 300);
    zentrix.Pump(300);
    zentrix.Type("/0=", 300);
    ASSERT_TRUE(zentrix.WaitFor(DisplayShows("ERROR: DIV BY ZERO"))) << zentrix.Dump();
    // Waiting for the display to return to 0 lets the 500 ms tone finish before Escape adds the
    // last click.
    ASSERT_TRUE(zentrix.WaitFor(DisplayShows("0"), 4000)) << zentrix.Dump();
    zentrix.Send("\x1b");
    std::optional<int> status = zentrix.WaitExit();
    ASSERT_TRUE(status.has_value());
    ASSERT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << DescribeStatus(*status);

    std::vector<Segment> segments = FindSegments(ReadSamples(out));
    // "7", "/", "0", "=" and Escape click; "=" also brings the error tone.
    ASSERT_EQ(segments.size(), 6u);
    for (std::size_t i = 0; i < segments.size(); ++i) {
        const Segment& s = segments[i];
        // Segment order is the clicks for 7, /, 0 and =, then the tone, then Escape's click, so
        // index 4 is the tone.
        const bool errorTone = i == 4;
        const double hz = errorTone ? 200 : 800;
        const double ms = errorTone ? 500 : 60;
        // Pitch within 2 %, e.g. 800 ± 16 Hz; length from 0.5 ms short to 25 ms long.
        EXPECT_NEAR(s.hz, hz, hz * 0.02) << "segment " << i;
        EXPECT_GE(s.Ms(), ms - 0.5) << "segment " << i;
        EXPECT_LE(s.Ms(), ms + 25) << "segment " << i;
        if (i > 0) {
            const Segment& before = segments[i - 1];
            EXPECT_GT(s.first, before.first + before.length) << "silence before segment " << i;
        }
    }
}

TEST_F(ProgramSoundTest, AFailingDeviceChangesNothingButTheSound) {
    PtySession zentrix(ZentrixCommand(),
                       WithDefaultDevice("{ type hw card 57 }"));  // no such card
    // Even with a device that cannot open, a division by zero must still show its message and hold
    // it for about two seconds.
    ASSERT_TRUE(zentrix.WaitFor(FrameDrawn())) << zentrix.Dump();
    zentrix.Type("1/0=");
    ASSERT_TRUE(zentrix.WaitFor(DisplayShows("ERROR: DIV BY ZERO"))) << zentrix.Dump();
    const double shownAt = zentrix.ElapsedMs();
    ASSERT_TRUE(zentrix.WaitFor(DisplayShows("0"), 4000)) << zentrix.Dump();
    // The message still holds for its two seconds without a device to play the tone.
    EXPECT_GE(zentrix.ElapsedMs() - shownAt, 1900);
    // Keys still work afterwards, so the failing device changed only the sound.
    zentrix.Type("42");
    EXPECT_TRUE(zentrix.WaitFor(DisplayShows("42"))) << zentrix.Dump();
}

}  // namespace
}  // namespace zentrix::testing
