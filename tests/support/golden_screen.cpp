/*
 * Parses a golden screen file into a grid of cells and converts that grid into a console page.
 * LoadGoldenScreen sorts the lines into the three blocks by heading and checks that each block has
 * one line per row. It then splits each text row into UTF-8 characters and reads one hex colour
 * digit per cell. Any problem reports a test failure and returns an empty screen. GoldenPage maps
 * each cell's character to a code page 437 byte and packs its colours into an attribute.
 */
#include "tests/support/golden_screen.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string_view>

#include "tests/support/cp437_text.h"

namespace zentrix::testing {
namespace {

// The characters of a UTF-8 row, one string each (a character starts at every byte that is
// not a continuation byte).
std::vector<std::string> SplitCharacters(std::string_view row) {
    std::vector<std::string> characters;
    for (char byte : row) {
        // A continuation byte at the very start still opens a new character, so back() is never
        // called on an empty vector.
        if ((static_cast<unsigned char>(byte) & 0xC0) != 0x80 || characters.empty()) {
            characters.emplace_back();
        }
        characters.back() += byte;
    }
    return characters;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    // -1 marks a character that is not a hex digit, which the caller treats as a malformed colour
    // row.
    return -1;
}

// One block of the file: its heading's text and its rows, with the line number of each.
struct Block {
    std::vector<std::string> rows;
    std::vector<int> lines;
};

}  // namespace

GoldenScreen LoadGoldenScreen(const std::string& name, int rows, int cols) {
    const std::string path =
        std::string(ZENTRIX_SOURCE_DIR) + "/tests/e2e/golden/" + name + ".screen";
    std::ifstream file(path);
    if (!file) {
        ADD_FAILURE() << "cannot read " << path;
        return {};
    }
    static constexpr std::string_view kHeadings[] = {"[text]", "[foreground]", "[background]"};
    Block blocks[3];
    int current = -1;
    std::string line;
    for (int number = 1; std::getline(file, line); ++number) {
        // Comment lines are skipped only before the first heading; inside a block, a line starting
        // with # is a row.
        if (line.starts_with("#") && current < 0) continue;
        int heading = -1;
        for (int i = 0; i < 3; ++i) {
            if (line == kHeadings[i]) heading = i;
        }
        if (heading >= 0) {
            current = heading;
            continue;
        }
        // Blank lines may come before the first block; any other text there fails the test.
        if (current < 0) {
            if (line.empty()) continue;
            ADD_FAILURE() << path << ":" << number << ": text before the first block";
            return {};
        }
        // Every line after a heading is a row, empty lines included, so a blank line inside a
        // block counts toward that block's rows.
        blocks[current].rows.push_back(line);
        blocks[current].lines.push_back(number);
    }

    GoldenScreen golden{rows, cols, std::vector<GoldenCell>(static_cast<std::size_t>(rows) * cols)};
    for (int b = 0; b < 3; ++b) {
        // Each block must hold exactly `rows` lines; one extra trailing blank line is enough to
        // fail this check.
        if (static_cast<int>(blocks[b].rows.size()) != rows) {
            ADD_FAILURE() << path << ": " << kHeadings[b] << " has " << blocks[b].rows.size()
                          << " rows, not " << rows;
            return {};
        }
    }
    for (int row = 0; row < rows; ++row) {
        std::vector<std::string> characters = SplitCharacters(blocks[0].rows[row]);
        // Characters are counted, not bytes, so a multi-byte box-drawing character takes one cell.
        if (static_cast<int>(characters.size()) > cols) {
            ADD_FAILURE() << path << ":" << blocks[0].lines[row] << ": more than " << cols
                          << " characters";
            return {};
        }
        // A short text row is padded with spaces to the full width.
        characters.resize(cols, " ");
        for (int col = 0; col < cols; ++col) golden.cells[row * cols + col].text = characters[col];

        for (int b = 1; b < 3; ++b) {
            const std::string& digits = blocks[b].rows[row];
            // Unlike text rows, colour rows may not be short: they must be exactly cols digits
            // long.
            bool wellFormed = static_cast<int>(digits.size()) == cols;
            for (int col = 0; wellFormed && col < cols; ++col) {
                const int colour = HexDigit(digits[col]);
                wellFormed = colour >= 0;
                GoldenCell& cell = golden.cells[row * cols + col];
                (b == 1 ? cell.fg : cell.bg) = colour;
            }
            if (!wellFormed) {
                ADD_FAILURE() << path << ":" << blocks[b].lines[row] << ": not " << cols
                              << " hex digits";
                return {};
            }
        }
    }
    return golden;
}

Page GoldenPage(const GoldenScreen& golden) {
    Page page;
    // Only a screen of the console's own size is converted; any other size gets the page as
    // default-constructed.
    if (golden.rows != kScreenRows || golden.cols != kScreenCols) return page;
    for (std::size_t i = 0; i < page.size(); ++i) {
        const GoldenCell& cell = golden.cells[i];
        const std::string byte = Cp437FromUtf8(cell.text);
        // A character the code page lacks becomes '?', the default of Cp437FromUtf8, and an empty
        // text becomes a space. The attribute packs the background into the high nibble: fg 14
        // with bg 1 gives 0x1E.
        page[i] = {static_cast<std::uint8_t>(byte.empty() ? ' ' : byte[0]), cell.attribute()};
    }
    return page;
}

}  // namespace zentrix::testing
