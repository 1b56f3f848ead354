// SPDX-License-Identifier: GPL-3.0-or-later
#include "framework/SafeFiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>

#include "study/TextCodec.h"

namespace {

std::string Quoted(const std::string& s) { return "\u201E" + ShownText(s) + "\u201C"; }

std::string PathIn(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

std::string Reason(int error) { return WriteFailureReason(error); }

}  // namespace

std::string WriteFailureReason(int error) {
    switch (error) {
        case EACCES:
        case EPERM: return "der Ordner ist schreibgeschützt";
        // A whole medium (a CD, a locked stick, a share mounted read-only):
        // no permission on a file or folder would help.
        case EROFS: return "das Dateisystem ist nur zum Lesen eingehängt (schreibgeschützter Datenträger)";
        case ENOSPC:
        case EDQUOT:
        case EFBIG: return "der Datenträger ist voll (oder die Datei zu groß)";
        case EIO: return "der Datenträger meldet einen Schreibfehler";
        case ENAMETOOLONG: return "der Name ist zu lang";
        case ENOENT: return "der Ordner fehlt";
        case ENOTDIR: return "ein Teil des Pfades ist kein Ordner";
        case ELOOP: return "ein Verweis im Pfad verweist im Kreis auf sich selbst";
        default: return std::string("das System meldet: ") + std::strerror(error);
    }
}

void TemporaryFiles::RemoveAll() {
    const std::lock_guard<std::mutex> held(lock);
    for (const auto& t : names) ::unlinkat(t.first, t.second.c_str(), 0);
    names.clear();
}

namespace {

// A descriptor that closes itself.
class Fd {
public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }
    void reset(int fd) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = fd;
    }
    int release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }

private:
    int fd_;
};

struct Folder {
    Fd fd;
    std::string path;  // as given; "" is the working directory
    std::string failure;
};

// The folder is opened once and every name is looked up in it, so a link in
// place of the folder after the check cannot send a file elsewhere.
void OpenFolder(Folder& f) {
    const std::string where = f.path.empty() ? "." : f.path;
    const int fd = ::open(where.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        const int e = errno;
        f.failure = "kann nicht angelegt werden: " +
                    (e == EACCES ? std::string("auf den Ordner fehlt die Berechtigung")
                                 : Reason(e));
        return;
    }
    f.fd.reset(fd);
}

// What is in the way of a name about to be replaced; "" when nothing is.
std::string Obstacle(int dirFd, const std::string& name) {
    struct stat st {};
    if (::fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT ? "" : Reason(errno);
    // A link is replaced itself: the file it points to is never opened.
    if (S_ISLNK(st.st_mode)) return "";
    if (S_ISDIR(st.st_mode)) return "es gibt dort einen Ordner dieses Namens";
    if (!S_ISREG(st.st_mode))
        return "dort steht keine gewöhnliche Datei (ein Gerät, eine Pipe oder ein Socket)";
    // Whoever took the write permission away meant the file to stay. On a
    // read-only file system every file refuses, whatever its permissions.
    if ((st.st_mode & 0222) == 0) return "die Datei ist schreibgeschützt";
    if (::faccessat(dirFd, name.c_str(), W_OK, AT_EACCESS) != 0)
        return errno == EROFS ? Reason(EROFS) : "die Datei ist schreibgeschützt";
    return "";
}

// A hidden name beside the final one that nobody else has.
std::string TemporaryName(const std::string& name, std::mt19937_64& random) {
    static constexpr char Hex[] = "0123456789abcdef";
    std::string tag;
    uint64_t bits = random();
    for (int k = 0; k < 12; ++k, bits >>= 4) tag += Hex[bits & 0xF];
    return "." + name + "." + tag + ".tmp";
}

std::mt19937_64 Seeded() {
    std::random_device device;
    return std::mt19937_64((uint64_t(device()) << 32) ^ device() ^ uint64_t(::getpid()));
}

bool WriteAll(int fd, const std::string& bytes, int& error) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = n < 0 ? errno : ENOSPC;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0 && errno != EINVAL) {
        error = errno;
        return false;
    }
    return true;
}

// The bytes complete under a fresh temporary name in the folder; the name,
// or "" and the reason.
// Listing and unlisting a temporary, under the list's lock when there is one.
struct Listed {
    TemporaryFiles* list;
    int dirFd;
    template <class Step>
    auto Locked(Step step) {
        if (list == nullptr) return step();
        const std::lock_guard<std::mutex> held(list->lock);
        return step();
    }
    void Add(const std::string& name) {
        if (list != nullptr) list->names.emplace_back(dirFd, name);
    }
    void Drop(const std::string& name) {
        if (list == nullptr) return;
        auto& n = list->names;
        n.erase(std::remove(n.begin(), n.end(), std::make_pair(dirFd, name)), n.end());
    }
    void Remove(const std::string& name) {
        Locked([&] {
            ::unlinkat(dirFd, name.c_str(), 0);
            Drop(name);
            return 0;
        });
    }
};

std::string WriteTemporary(int dirFd, const std::string& name, const std::string& bytes,
                           std::string& failure, TemporaryFiles* list = nullptr) {
    std::mt19937_64 random = Seeded();
    Listed listed{list, dirFd};
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string temporary = TemporaryName(name, random);
        int error = 0;
        Fd fd(listed.Locked([&] {
            const int made = ::openat(dirFd, temporary.c_str(),
                                      O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
            error = errno;
            if (made >= 0) listed.Add(temporary);
            return made;
        }));
        if (fd.get() < 0) {
            if (error == EEXIST) continue;
            failure = "kann nicht angelegt werden: " + Reason(error);
            return "";
        }
        error = 0;
        bool whole = WriteAll(fd.get(), bytes, error);
        if (::close(fd.release()) != 0 && whole) {
            error = errno;
            whole = false;
        }
        if (!whole) {
            listed.Remove(temporary);
            failure = "konnte nicht vollständig geschrieben werden: " + Reason(error);
            return "";
        }
        return temporary;
    }
    failure = "kann nicht angelegt werden: kein freier vorläufiger Name";
    return "";
}

// Gives the complete temporary file the name only if the name is free:
// 0, EEXIST when it is taken, or another error.
int TakeFreeName(int dirFd, const std::string& temporary, const std::string& name) {
#ifdef RENAME_NOREPLACE
    if (::renameat2(dirFd, temporary.c_str(), dirFd, name.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return errno;
#endif
    // File systems without that rename: a hard link fails the same way.
    if (::linkat(dirFd, temporary.c_str(), dirFd, name.c_str(), 0) != 0) return errno;
    ::unlinkat(dirFd, temporary.c_str(), 0);
    return 0;
}

void SyncFolder(int dirFd) { ::fsync(dirFd); }  // some file systems refuse; the rename stands

// The hidden names TemporaryName gives to name: "." name "." 12 hex ".tmp".
bool TemporaryOf(const std::string& entry, const std::string& name) {
    constexpr std::size_t TagLength = 12;
    const std::string head = "." + name + ".", tail = ".tmp";
    if (entry.size() != head.size() + TagLength + tail.size() || entry.compare(0, head.size(), head) != 0 ||
        entry.compare(entry.size() - tail.size(), tail.size(), tail) != 0)
        return false;
    for (std::size_t i = head.size(); i < head.size() + TagLength; ++i)
        if (!std::isxdigit(static_cast<unsigned char>(entry[i])) || std::isupper(static_cast<unsigned char>(entry[i])))
            return false;
    return true;
}

// A writer killed between its temporaries and their renames leaves them; a
// live one holds the folder's lock while it has any, so under the lock every
// temporary of our names is left over.
void RemoveStaleTemporaries(int dirFd, const std::vector<FileBytes>& files) {
    const int listing = ::openat(dirFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listing < 0) return;
    DIR* dir = ::fdopendir(listing);
    if (dir == nullptr) {
        ::close(listing);
        return;
    }
    std::vector<std::string> stale;
    while (const dirent* entry = ::readdir(dir))
        for (const FileBytes& file : files)
            if (TemporaryOf(entry->d_name, file.name)) stale.push_back(entry->d_name);
    ::closedir(dir);
    for (const std::string& name : stale) ::unlinkat(dirFd, name.c_str(), 0);
}

Outcome WriteSet(const std::string& folder, const std::vector<FileBytes>& files,
                 const char* keptText, const SetWatch& watch = {}) {
    Folder f;
    f.path = folder;
    OpenFolder(f);
    auto fail = [&](const std::string& name, const std::string& why) {
        return Outcome::Fail(Quoted(PathIn(folder, name)) + " " + why + "; " + keptText + ".");
    };
    if (!f.failure.empty()) return fail(files.empty() ? "" : files.front().name, f.failure);
    // Another export into this folder waits here until ours is complete.
    while (::flock(f.fd.get(), LOCK_EX) != 0 && errno == EINTR) {
    }
    const int dirFd = f.fd.get();
    RemoveStaleTemporaries(dirFd, files);
    for (const FileBytes& file : files) {
        const std::string obstacle = Obstacle(dirFd, file.name);
        if (!obstacle.empty()) return fail(file.name, "wird nicht ersetzt: " + obstacle);
    }
    Listed listed{watch.temporaries, dirFd};
    std::vector<std::string> temporaries;
    auto removeTemporaries = [&] {
        for (const std::string& t : temporaries) listed.Remove(t);
    };
    for (const FileBytes& file : files) {
        std::string failure;
        const std::string t = WriteTemporary(dirFd, file.name, file.bytes, failure, watch.temporaries);
        if (t.empty()) {
            removeTemporaries();
            return fail(file.name, failure);
        }
        temporaries.push_back(t);
    }
    if (watch.beforeRename) watch.beforeRename();
    for (std::size_t k = 0; k < files.size(); ++k) {
        int error = 0;
        const bool renamed = listed.Locked([&] {
            if (::renameat(dirFd, temporaries[k].c_str(), dirFd, files[k].name.c_str()) != 0) {
                error = errno;
                return false;
            }
            listed.Drop(temporaries[k]);
            return true;
        });
        if (renamed) continue;
        const std::string why = "lässt sich nicht umbenennen: " + Reason(error);
        for (std::size_t later = k; later < files.size(); ++later) listed.Remove(temporaries[later]);
        if (k == 0) return fail(files[k].name, why);
        std::string replaced;
        for (std::size_t done = 0; done < k; ++done)
            replaced += (done ? ", " : "") + Quoted(files[done].name);
        return Outcome::Fail(Quoted(PathIn(folder, files[k].name)) + " " + why +
                             "; schon ersetzt sind " + replaced + ".");
    }
    SyncFolder(dirFd);
    return Outcome::Fine();
}

bool TakesNumber(const std::string& name, const std::string& stem, const std::string& suffix,
                 int32_t& number) {
    if (name.size() <= stem.size() + suffix.size() || name.compare(0, stem.size(), stem) != 0 ||
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
        return false;
    int64_t n = 0;
    for (std::size_t i = stem.size(); i < name.size() - suffix.size(); ++i) {
        const char c = name[i];
        if (c < '0' || c > '9') return false;
        // Beyond the 32-bit range every number is taken: the cap says so.
        n = std::min<int64_t>(n * 10 + (c - '0'), INT32_MAX);
    }
    number = static_cast<int32_t>(n);
    return true;
}

int32_t HighestIn(int dirFd, const std::string& stem, const std::string& suffix) {
    const int listing = ::openat(dirFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listing < 0) return 0;
    DIR* dir = ::fdopendir(listing);
    if (dir == nullptr) {
        ::close(listing);
        return 0;
    }
    int32_t highest = 0;
    while (const dirent* entry = ::readdir(dir)) {
        int32_t n = 0;
        if (TakesNumber(entry->d_name, stem, suffix, n)) highest = std::max(highest, n);
    }
    ::closedir(dir);
    return highest;
}

// A folder listing may be hidden (write and search only) or race with another
// writer: names found taken are passed over, this many in a row at most.
constexpr int32_t MaxTakenInARow = 1000;

}  // namespace

Outcome WriteWholeFile(const std::string& folder, const std::string& name,
                       const std::string& bytes) {
    return WriteSet(folder, {FileBytes{name, bytes}}, "eine frühere Datei dieses Namens ist unverändert");
}

Outcome WriteFileSet(const std::string& folder, const std::vector<FileBytes>& files,
                     const SetWatch& watch) {
    return WriteSet(folder, files, "die bisherigen Dateien im Ordner sind unverändert", watch);
}

int32_t HighestNumber(const std::string& folder, const std::string& stem,
                      const std::string& suffix) {
    Folder f;
    f.path = folder;
    OpenFolder(f);
    return f.failure.empty() ? HighestIn(f.fd.get(), stem, suffix) : 0;
}

NumberedFile WriteNumberedFile(const std::string& folder, const std::string& stem,
                               const std::string& suffix, int32_t after, const std::string& bytes) {
    NumberedFile result;
    Folder f;
    f.path = folder;
    OpenFolder(f);
    const std::string firstName = NumberedName(stem, std::max(after, 0) + 1, suffix);
    if (!f.failure.empty()) {
        result.outcome = Outcome::Fail(Quoted(PathIn(folder, firstName)) + " " + f.failure + ".");
        return result;
    }
    const int dirFd = f.fd.get();
    int32_t n = std::max({after, 0, HighestIn(dirFd, stem, suffix)});
    if (n == INT32_MAX) {
        result.usedUp = true;
        result.outcome = Outcome::Fail("Für " + Quoted(PathIn(folder, stem)) +
                                       " ist keine Nummer mehr frei.");
        return result;
    }
    // Encoded and written before a number is chosen: the number is taken by
    // the complete file, at the last moment.
    std::string failure;
    const std::string temporary =
        WriteTemporary(dirFd, NumberedName(stem, n + 1, suffix), bytes, failure);
    if (temporary.empty()) {
        result.outcome = Outcome::Fail(Quoted(PathIn(folder, NumberedName(stem, n + 1, suffix))) +
                                       " " + failure + ".");
        return result;
    }
    for (int32_t tried = 0; tried < MaxTakenInARow && n < INT32_MAX; ++tried) {
        ++n;
        const std::string name = NumberedName(stem, n, suffix);
        const int error = TakeFreeName(dirFd, temporary, name);
        if (error == EEXIST) continue;
        if (error != 0) {
            ::unlinkat(dirFd, temporary.c_str(), 0);
            result.outcome = Outcome::Fail(Quoted(PathIn(folder, name)) +
                                           " kann nicht angelegt werden: " + Reason(error) + ".");
            return result;
        }
        SyncFolder(dirFd);
        result.path = PathIn(folder, name);
        result.number = n;
        return result;
    }
    ::unlinkat(dirFd, temporary.c_str(), 0);
    result.usedUp = n == INT32_MAX;
    result.outcome =
        Outcome::Fail("Für " + Quoted(PathIn(folder, stem)) + " ist keine Nummer mehr frei.");
    return result;
}
