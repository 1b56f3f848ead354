// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the exports share: the folder they write into, made when missing and
// removed again when it was made for a set that then fails, and a picture's
// PNG bytes.

#include <QByteArray>
#include <QImage>
#include <string>

#include "study/Outcome.h"

/// How an export speaks of its folder in its messages.
struct ExportFolderTexts {
    const char* none;   // no folder given: the whole message
    const char* needs;  // after "„…“ ist eine Datei, kein Ordner; "
};

/// A folder an export writes into; fresh when nothing stood under its name
/// before (not even a link).
struct ExportFolder {
    std::string path;
    bool fresh = false;
    Outcome made;
};

/// Makes path (and the folders above it) when missing. The message of a
/// failure names the folder and the reason in words.
ExportFolder MakeExportFolder(const std::string& path, const ExportFolderTexts& texts);

/// A folder made for a set that then failed is removed again, as long as it
/// is still empty; a folder that was there before is left as it is.
void RemoveFreshFolder(const ExportFolder& folder);

/// A picture as a PNG file's bytes; the message names the file.
Result<QByteArray> EncodedPicture(const QImage& picture, const std::string& name);

/// A name as the messages quote it: „name“, shown safely.
std::string QuotedName(const std::string& name);
