// e2e/difference.hpp: what a failed comparison of an output file shows: a unified diff of the
// lines for text, the first differing offset and the sizes for binary content.
#pragma once

#include <string>

// Describes how actual differs from expected for the file called name ("" when they are equal).
std::string describe_difference(const std::string& name, const std::string& expected,
                                const std::string& actual);
