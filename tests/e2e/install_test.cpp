// The install rules and the uninstall script as make install and make uninstall run them,
// into a temporary DESTDIR: the program and its manual page land under the prefix, the
// installed program answers, and uninstalling takes away exactly what the install added.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include "app/command_line.h"
#include "tests/e2e/zentrix_screen.h"
#include "tests/support/captured_run.h"
#include "ui/version.h"

namespace zentrix::testing {
namespace {

namespace fs = std::filesystem;

constexpr char kPrefix[] = "/usr/local";
const std::string kProgram = std::string(kPrefix) + "/bin/zentrix";
const std::string kManual = std::string(kPrefix) + "/share/man/man1/zentrix.1";

// What is under `root`, as absolute paths inside it: files and links, or with
// `withDirectories` everything.
std::set<std::string> EntriesUnder(const fs::path& root, bool withDirectories = false) {
    std::set<std::string> entries;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
        if (withDirectories || !entry.is_directory() || entry.is_symlink()) {
            entries.insert("/" + fs::relative(entry.path(), root).string());
        }
    }
    return entries;
}

std::set<std::string> ManifestLines(const fs::path& manifest) {
    std::ifstream in(manifest);
    std::set<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty()) lines.insert(line);
    }
    return lines;
}

// The manual page's title line: name, section, date, source (with the version), manual.
std::string TitleLine(const fs::path& page) {
    std::ifstream in(page);
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with(".TH ")) return line;
    }
    return "";
}

class InstallTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/zentrix-install-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        destdir_ = pattern;
    }
    void TearDown() override { fs::remove_all(destdir_); }

    std::string destdir_;
};

TEST_F(InstallTest, ProgramAndManualGoUnderThePrefixAndUninstallRemovesThem) {
    const std::map<std::string, std::string> env{{"DESTDIR", destdir_}};
    // What was there before must stay: a directory with someone else's file in it, and an
    // empty one that the install puts a directory into.
    const std::set<std::string> before{"/usr",
                                       "/usr/local",
                                       "/usr/local/bin",
                                       "/usr/local/bin/other",
                                       "/usr/local/share",
                                       "/usr/local/share/man"};
    fs::create_directories(destdir_ + "/usr/local/bin");
    fs::create_directories(destdir_ + "/usr/local/share/man");
    std::ofstream(destdir_ + "/usr/local/bin/other") << "#!/bin/sh\n";
    // Its own component, so that the manifest of a real install in this build (the one
    // make uninstall reads) stays untouched.
    CapturedRun install = RunCaptured(
        {"cmake", "--install", ZENTRIX_BUILD_DIR, "--prefix", kPrefix, "--component", "zentrix"},
        env, 60);
    ASSERT_EQ(ExitCode(install), 0) << install.out << install.err;
    ASSERT_EQ(EntriesUnder(destdir_),
              (std::set<std::string>{"/usr/local/bin/other", kProgram, kManual}));
    const fs::path manifest = fs::path(ZENTRIX_BUILD_DIR) / "install_manifest_zentrix.txt";
    EXPECT_EQ(ManifestLines(manifest), (std::set<std::string>{kProgram, kManual}));

    const std::string program = destdir_ + kProgram;
    EXPECT_EQ(access(program.c_str(), X_OK), 0) << "not executable";
    CapturedRun version = RunCaptured({program, "--version"});
    EXPECT_EQ(ExitCode(version), 0) << version.err;
    EXPECT_EQ(version.out, "zentrix " + std::string(ProgramVersion()) + "\n");
    CapturedRun help = RunCaptured({program, "--help"});
    EXPECT_EQ(ExitCode(help), 0) << help.err;
    EXPECT_EQ(help.out, UsageText());

    // The manual page carries the same version, and groff finds nothing to warn about.
    const std::string manual = destdir_ + kManual;
    const std::string title = TitleLine(manual);
    EXPECT_NE(title.find("\"zentrix " + std::string(ProgramVersion()) + "\""), std::string::npos)
        << title;
    // (In a UTF-8 locale and in plain ASCII, as man renders it under the C locale.)
    for (const char* device : {"-Tutf8", "-Tascii"}) {
        CapturedRun groff = RunCaptured({"groff", "-man", device, "-ww", "-z", manual});
        EXPECT_EQ(ExitCode(groff), 0) << device << ": " << groff.err;
        EXPECT_EQ(groff.err, "") << device;
    }

    CapturedRun uninstall = RunCaptured({"cmake", "-D", "MANIFEST=" + manifest.string(), "-P",
                                         ZENTRIX_SOURCE_DIR "/scripts/uninstall.cmake"},
                                        env, 60);
    EXPECT_EQ(ExitCode(uninstall), 0) << uninstall.out << uninstall.err;
    EXPECT_EQ(EntriesUnder(destdir_, true), before);
}

}  // namespace
}  // namespace zentrix::testing
