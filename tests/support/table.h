// Table-driven tests: one check run on every row of a table, and a failure that names its row.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <ostream>
#include <string>

namespace zentrix::testing {

// Runs `check` on each row in turn. Every failure inside carries the row's number and the row
// as gtest prints it (give the row type a PrintTo), so the checks need no message of their own.
// A fatal assertion ends its row only; the rows after it still run.
template <typename Rows, typename Check>
void ForEachRow(const Rows& rows, Check&& check) {
    std::size_t number = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(::testing::Message()
                     << "row " << number++ << ": " << ::testing::PrintToString(row));
        check(row);
    }
}

// Quoted and escaped as gtest shows strings, for PrintTo functions of rows.
template <typename Text>
std::string Quoted(const Text& text) {
    return ::testing::PrintToString(text);
}

}  // namespace zentrix::testing
