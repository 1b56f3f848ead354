// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ExportFolder.h"

#include <QBuffer>
#include <QImageWriter>
#include <cerrno>
#include <filesystem>
#include <system_error>

#include "framework/SafeFiles.h"
#include "study/TextCodec.h"

namespace {

namespace fs = std::filesystem;

// Why a folder cannot be made, from the system's error.
std::string FolderReason(const std::error_code& ec) {
    // Maps the system error of a failed folder creation to the reason shown after "lässt sich
    // nicht anlegen:". Both a missing directory along the path and an existing file report that
    // part of the path is a file. A read-only file system takes its wording from
    // WriteFailureReason(EROFS). Any error not listed falls through to the general sentence at the
    // end.
    if (ec == std::errc::too_many_symbolic_link_levels)
        return "ein Verweis im Pfad verweist im Kreis auf sich selbst";
    if (ec == std::errc::not_a_directory || ec == std::errc::file_exists)
        return "ein Teil des Pfades ist eine Datei";
    if (ec == std::errc::read_only_file_system) return WriteFailureReason(EROFS);
    if (ec == std::errc::permission_denied || ec == std::errc::operation_not_permitted)
        return "der Ordner darüber ist schreibgeschützt";
    if (ec == std::errc::no_space_on_device) return "der Datenträger ist voll";
    if (ec == std::errc::filename_too_long) return "der Name ist zu lang";
    return "ein Teil des Pfades ist eine Datei, fehlt oder ist schreibgeschützt";
}

// An empty folder fails with texts.none as the whole message. An existing directory, also one
// reached through a link, is accepted as it is.
Outcome MakeFolder(const std::string& folder, const ExportFolderTexts& texts) {
    if (folder.empty()) return Outcome::Fail(texts.none);
    std::error_code ec;
    const fs::path path(folder);
    if (fs::is_directory(path, ec)) return Outcome::Fine();
    // Something stands under the name but is not a directory. texts.needs finishes the message.
    if (fs::exists(path, ec))
        return Outcome::Fail(QuotedName(folder) + " ist eine Datei, kein Ordner; " + texts.needs);
    std::error_code made;
    // The result is checked again with is_directory, not only the error code. The reason comes
    // from create_directories' own error when it gave one, otherwise from the check.
    fs::create_directories(path, made);
    if (made || !fs::is_directory(path, ec))
        return Outcome::Fail("Der Ordner " + QuotedName(folder) + " lässt sich nicht anlegen: " +
                             FolderReason(made ? made : ec) + ".");
    return Outcome::Fine();
}

}  // namespace

// German low-high quotes around the name as ShownText renders it.
std::string QuotedName(const std::string& name) { return "\u201E" + ShownText(name) + "\u201C"; }

ExportFolder MakeExportFolder(const std::string& path, const ExportFolderTexts& texts) {
    ExportFolder folder;
    folder.path = path;
    std::error_code ec;
    // symlink_status does not follow links, so even a dangling link makes the folder not fresh.
    // The value is taken before MakeFolder runs, so it describes what stood there before. An empty
    // path is never fresh.
    folder.fresh = !path.empty() && !fs::exists(fs::symlink_status(path, ec));
    folder.made = MakeFolder(path, texts);
    return folder;
}

void RemoveFreshFolder(const ExportFolder& folder) {
    std::error_code ignored;
    // fs::remove fails on a non-empty directory and the error is dropped. Only the folder itself
    // is removed, not any folders above it that were made with it.
    if (folder.fresh) fs::remove(folder.path, ignored);  // only when empty
}

// The PNG is encoded into an in-memory buffer, so no file is touched here. The name only appears
// in the failure message.
Result<QByteArray> EncodedPicture(const QImage& picture, const std::string& name) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(picture))
        return Result<QByteArray>::Fail("Das Bild " + QuotedName(name) +
                                        " lässt sich nicht als PNG kodieren.");
    return Result<QByteArray>::Fine(bytes);
}
