#pragma once

#include <string>

namespace Halvek::Config {

// One fault found in a content file: which file, where in it (a JSON pointer, "" for the whole file) and
// what is wrong. The content checker prints these; the loader logs them and goes on.
struct ContentError {
    std::string file;
    std::string pointer;
    std::string message;
};

} // namespace Halvek::Config
