// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Prompts for numbers: asked again until the answer is one.

#include <cstdint>
#include <string>

class TEingabeDialog;

/// Answers a refused answer: a beep, and problem in red under the next prompt.
void RejectionSignal(TEingabeDialog& Dialog, const std::string& problem);
/// Repeat until the answer parses; a comma counts as the decimal point.
void PromptReal(TEingabeDialog& Dialog, const std::string& Prompt, std::string& Answer, long double& Value);
void PromptInt(TEingabeDialog& Dialog, const std::string& Prompt, std::string& Answer, int32_t& Value);
