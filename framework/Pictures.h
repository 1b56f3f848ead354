// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Help page, pictures and the surface set-up that may show them.

#include <cstdint>
#include <string>

#include "study/Outcome.h"
#include "study/ProgramNames.h"

struct TSurface;

/// The text file in the list font at the size given in points, over the
/// whole surface (HelpPageList); a key or a click clears it again. True when
/// it is shown (the window's HelpShown); a missing or unreadable file shows nothing.
bool ShowHelpPage(TSurface& surface, const std::string& FileName, int32_t Size);
/// A picture file drawn at (X, Y); the start picture (a file named exactly
/// StartPictureName) is centred.
void LoadPicture(TSurface& surface, const std::string& FileName, int32_t X, int32_t Y,
                 const std::string& StartPictureName);
/// The surface rectangle (corners included) as the bytes of a BMP file, or
/// why there is none.
Result<std::string> PictureBytes(const TSurface& surface, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2);
/// Writes the surface rectangle (corners included) as a BMP file, complete
/// under a temporary name first; a link of that name is replaced, never
/// written through.
Outcome SavePicture(const TSurface& surface, const std::string& FileName, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2);
/// A cleared surface, and the help page and start picture (of Names) if
/// asked for. True when the help page is shown.
bool InitGraphics(TSurface& surface, bool HelpPage, bool StartPicture, const ProgramNames& Names = {});
