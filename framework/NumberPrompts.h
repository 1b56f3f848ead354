// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Prompts for numbers: asked again until the answer is one.

#include <cstdint>
#include <string>

/// Answers a refused answer: a beep, and problem in red under the next prompt.
void RejectionSignal(const std::string& problem);
/// Repeat until the answer parses; a comma counts as the decimal point.
void PromptReal(const std::string& Prompt, std::string& Answer, long double& Value);
void PromptInt(const std::string& Prompt, std::string& Answer, int32_t& Value);
