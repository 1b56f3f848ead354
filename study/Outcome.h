// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>
#include <utility>

/// Result of a step that can fail on what a user gave or on the file system.
/// message is German and says where the problem was found and what to change.
struct Outcome {
    bool ok = true;
    std::string message;

    static Outcome Fine() { return {}; }
    static Outcome Fail(std::string why) { return {false, std::move(why)}; }
};

/// A value, or the German reason why there is none. value is default-built
/// when ok is false and must not be used then.
template <class T>
struct Result {
    bool ok = false;
    T value{};
    std::string message;

    static Result Fine(T v) { return {true, std::move(v), {}}; }
    static Result Fail(std::string why) { return {false, T{}, std::move(why)}; }
    static Result Fail(const Outcome& why) { return Fail(why.message); }
};
