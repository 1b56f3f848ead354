#pragma once
#include <string>

/// Result of a step that can fail on what a user gave or on the file system.
/// message is German and says where the problem was found and what to change.
struct Outcome {
    bool ok = true;
    std::string message;

    static Outcome Fine() { return {}; }
    static Outcome Fail(std::string why) { return {false, std::move(why)}; }
};
