// Test cases that carry a name print as it in failure messages. A test file brings it into the
// namespace of its case types (`using testing_support::PrintTo;`), where GoogleTest looks.
#pragma once

#include <ostream>

namespace testing_support {

template <typename Case>
requires requires(const Case& c) { c.name; }
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

}  // namespace testing_support
