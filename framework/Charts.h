// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Title page, number prompts.

#include <cstdint>
#include <string>

void ShowTitlePage(const std::string& FileName, const std::string& FontName,
                   const std::string& Version, int32_t Colour);

/// Answers a refused answer: a beep, the character 7 at the text cursor (not
/// drawn), and problem in red under the next prompt.
void RejectionSignal(const std::string& problem);
/// Repeat until the answer parses; a comma counts as the decimal point.
void PromptReal(const std::string& Prompt, std::string& Answer, long double& Value);
void PromptInt(const std::string& Prompt, std::string& Answer, int32_t& Value);
