// SPDX-License-Identifier: GPL-3.0-or-later
// Files written for the user: sets of worksheets, single pictures and
// numbered files, on real folders in a scratch directory. What must hold:
// nothing outside the folder is ever written, no file carries its final
// name before it is complete, and nothing earlier is lost.
#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "framework/SafeFiles.h"

namespace {

namespace fs = std::filesystem;

// The export's four names, in its order.
const std::vector<std::string> SetNames = {"Mondbewegung.png", "Parallaxe-Effekt.png",
                                           "Mondbahn.csv", "Parallaxe-Effekt.csv"};

// Builds the four files of a set, each holding "neu: " plus its own name (for example "neu:
// Mondbahn.csv"), so a file that was really written can be told apart from the "alt: " contents
// the tests put there first.
std::vector<FileBytes> NewSet() {
    std::vector<FileBytes> set;
    for (const std::string& name : SetNames) set.push_back({name, "neu: " + name});
    return set;
}

// Reads the whole file in binary. The ifstream follows a link to its target, and a path that
// cannot be opened gives an empty string because nothing is extracted.
std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Every entry below a folder with what it is: a file's bytes, a link's
// target, or a folder mark. Two equal snapshots mean nothing changed there.
std::map<std::string, std::string> Snapshot(const fs::path& folder) {
    // Keys are paths relative to the folder, and the map keeps them sorted, so two snapshots
    // compare equal whatever order the directory iterator used. With an error_code, the walk stops
    // quietly at the first error.
    std::map<std::string, std::string> entries;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(folder, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        // symlink_status is checked first, so a link is recorded by its target text and never
        // followed. A named pipe falls through to "[anderes]", so Read never opens it.
        const fs::path p = it->path();
        const std::string key = p.lexically_relative(folder).string();
        if (fs::is_symlink(fs::symlink_status(p)))
            entries[key] = "-> " + fs::read_symlink(p).string();
        else if (fs::is_directory(p))
            entries[key] = "[Ordner]";
        else if (fs::is_regular_file(p))
            entries[key] = Read(p);
        else
            entries[key] = "[anderes]";
    }
    return entries;
}

// Looks at the folder's top level only. The tests count any name starting with '.' as a leftover
// temporary file.
std::vector<std::string> Hidden(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder))
        if (e.path().filename().string()[0] == '.') names.push_back(e.path().filename().string());
    return names;
}

// Each test gets a fresh scratch directory from mkdtemp, and every file it makes lives below
// root_.
class SafeFilesTest : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "mondfiles-XXXXXX").string();
        // mkdtemp fills in the XXXXXX in place, which is why the pattern is passed through data()
        // and not as a copy.
        root_ = mkdtemp(pattern.data());
    }
    // Owner rights are added back first, because a folder a case left read-only would keep
    // remove_all from deleting its entries. Links are skipped so that permissions does not reach
    // through them to their targets.
    void TearDown() override {
        std::error_code ignored;
        for (auto it = fs::recursive_directory_iterator(root_, ignored);
             it != fs::recursive_directory_iterator(); it.increment(ignored))
            if (!fs::is_symlink(it->symlink_status()))
                fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(root_, ignored);
    }
    // Creates any missing parent folders, then writes the content in binary under root_.
    void Put(const fs::path& relative, const std::string& content) {
        fs::create_directories((root_ / relative).parent_path());
        std::ofstream(root_ / relative, std::ios::binary) << content;
    }
    fs::path root_;
};

// A class folder that others can write to: whatever stands under the export's
// names, the teacher's files elsewhere stay as they are.
TEST_F(SafeFilesTest, ASetReplacesLinksAsLinksAndRefusesWhatItMustNotReplace) {
    // One arrangement of the class folder. An empty says means the whole set must be written;
    // otherwise the write must fail with that text and leave the folder as it was.
    struct Case {
        const char* name;
        std::string folder;                        // below root_
        std::function<void(const fs::path&)> arrange;  // given the folder
        std::string says;                          // "" when the set is written
        bool asRoot = true;                        // root would write all the same
    };
    const std::string latin1Folder = "Bl\xE4tter";  // "Blätter" in Latin-1: no UTF-8
    const Case cases[] = {
        {"a link to the teacher's file", "klasse",
         [](const fs::path& f) {
             // The earlier table becomes a link to the teacher's marks. Success here means the
             // link itself is replaced by an ordinary file, and noten.csv keeps "Noten der 9b".
             fs::remove(f / "Mondbahn.csv");
             fs::create_symlink("../lehrer/noten.csv", f / "Mondbahn.csv");
         },
         ""},
        {"a dangling link out of the folder", "klasse",
         [](const fs::path& f) {
             // The link points at a file that does not exist outside the folder. The check further
             // down makes sure that target is never created.
             fs::remove(f / "Mondbewegung.png");
             fs::create_symlink("../anderswo/x.png", f / "Mondbewegung.png");
         },
         ""},
        {"a link to a folder", "klasse",
         [](const fs::path& f) {
             // The link points at the teacher's folder. Nothing may appear inside lehrer, which
             // the outside snapshot would show.
             fs::remove(f / "Parallaxe-Effekt.csv");
             fs::create_symlink("../lehrer", f / "Parallaxe-Effekt.csv");
         },
         ""},
        {"a folder name that is not UTF-8", latin1Folder, [](const fs::path&) {}, ""},
        {"a read-only table", "klasse",
         [](const fs::path& f) {
             // The earlier contents become "alt", and then only read rights are left, so the write
             // must refuse this file.
             std::ofstream(f / "Mondbahn.csv") << "alt";
             fs::permissions(f / "Mondbahn.csv", fs::perms::owner_read | fs::perms::group_read);
         },
         "klasse/Mondbahn.csv\u201C wird nicht ersetzt: die Datei ist schreibgeschützt; die "
         "bisherigen Dateien im Ordner sind unverändert."},
        {"a folder under a table's name", "klasse",
         [](const fs::path& f) {
             // An empty folder stands where a table should be, which is a refusal case.
             fs::remove(f / "Parallaxe-Effekt.csv");
             fs::create_directory(f / "Parallaxe-Effekt.csv");
         },
         "klasse/Parallaxe-Effekt.csv\u201C wird nicht ersetzt: es gibt dort einen Ordner dieses "
         "Namens; die bisherigen Dateien im Ordner sind unverändert."},
        {"a named pipe under a picture's name", "klasse",
         [](const fs::path& f) {
             // A FIFO stands under a picture's name. Snapshot records it as "[anderes]" without
             // opening it.
             fs::remove(f / "Parallaxe-Effekt.png");
             mkfifo((f / "Parallaxe-Effekt.png").c_str(), 0644);
         },
         "klasse/Parallaxe-Effekt.png\u201C wird nicht ersetzt: dort steht keine gewöhnliche "
         "Datei (ein Gerät, eine Pipe oder ein Socket)"},
        {"a read-only folder", "klasse",
         [](const fs::path& f) {
             // With only read and execute left on the folder, no new entry can be created in it.
             // The expected message names Mondbewegung.png, the first name of the set.
             fs::permissions(f, fs::perms::owner_read | fs::perms::owner_exec);
         },
         "klasse/Mondbewegung.png\u201C kann nicht angelegt werden: der Ordner ist "
         "schreibgeschützt; die bisherigen Dateien im Ordner sind unverändert.",
         false},
    };
    // Each case starts from an empty root_, holding only the teacher's file and its own folder.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the read-only folder case sets asRoot to false, and it is skipped when the test
        // runs as root.
        if (!c.asRoot && geteuid() == 0) continue;
        std::error_code ignored;
        // Owner rights are added before removing, in case an entry is still read-only.
        for (const auto& e : fs::directory_iterator(root_)) {
            fs::permissions(e.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
            fs::remove_all(e.path());
        }
        Put("lehrer/noten.csv", "Noten der 9b");
        const fs::path folder = root_ / c.folder;
        fs::create_directories(folder);
        // An earlier set, where the case then puts something else.
        for (const std::string& name : SetNames) std::ofstream(folder / name) << "alt: " << name;
        c.arrange(folder);
        // The whole root_ is taken before the write, so the refusal branch can still compare the
        // folder's contents to what was there before.
        const auto before = Snapshot(root_);
        std::map<std::string, std::string> outsideBefore = before;
        // rfind(prefix, 0) == 0 tests "starts with". Everything under the case's folder is
        // dropped, and what is left, such as lehrer/noten.csv, must be unchanged.
        for (auto it = outsideBefore.begin(); it != outsideBefore.end();)
            it = it->first.rfind(c.folder, 0) == 0 ? outsideBefore.erase(it) : std::next(it);

        // This is the only call under test in the case. Everything before it arranges the folder,
        // and everything after only inspects it.
        const Outcome written = WriteFileSet(folder.string(), NewSet());

        // The read-only folder is opened up again so that both snapshots after the write can read
        // it.
        fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add, ignored);
        auto outsideAfter = Snapshot(root_);
        for (auto it = outsideAfter.begin(); it != outsideAfter.end();)
            it = it->first.rfind(c.folder, 0) == 0 ? outsideAfter.erase(it) : std::next(it);
        EXPECT_EQ(outsideAfter, outsideBefore) << "nothing outside the folder changes";
        EXPECT_FALSE(fs::exists(fs::symlink_status(root_ / "anderswo/x.png")));
        EXPECT_TRUE(Hidden(folder).empty()) << "no temporary file stays";
        // On success, symlink_status must show a regular file under each name, so a link that is
        // merely written through does not pass.
        if (c.says.empty()) {
            EXPECT_TRUE(written.ok) << written.message;
            for (const std::string& name : SetNames) {
                EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(folder / name))) << name;
                EXPECT_EQ(Read(folder / name), "neu: " + name);
            }
        } else {
            // The expected text begins after the folder path and ends at the closing quote, so
            // only the tail of the message is matched.
            EXPECT_FALSE(written.ok);
            EXPECT_NE(written.message.find(c.says), std::string::npos) << written.message;
            // Rebuilds the folder's earlier view from the whole-root snapshot by stripping
            // "klasse/". For example, "klasse/Mondbahn.csv" becomes "Mondbahn.csv", to compare
            // with Snapshot(folder).
            std::map<std::string, std::string> inside;
            for (const auto& [k, v] : before)
                if (k.rfind(c.folder + "/", 0) == 0) inside[k.substr(c.folder.size() + 1)] = v;
            EXPECT_EQ(Snapshot(folder), inside) << "the folder's earlier files are unchanged";
        }
    }
}

// RLIMIT_FSIZE makes a write fail with EFBIG at a set size, as a full disk
// fails with ENOSPC: a real short write, no stand-in.
class FileSizeLimit {
public:
    // Lowers only the soft limit. SIGXFSZ is ignored so that passing the limit makes write return
    // EFBIG instead of ending the test process.
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        oldHandler_ = signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Puts back the saved limit and signal handler, so the limit lasts only for the object's
    // scope.
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        signal(SIGXFSZ, oldHandler_);
    }

private:
    rlimit saved_{};
    // This is the handler that was installed before the constructor ran, and the destructor puts
    // it back.
    sighandler_t oldHandler_;
};

TEST_F(SafeFilesTest, AWriteThatFailsMidwayLeavesNoFileUnderAFinalName) {
    const fs::path folder = root_ / "blatt";
    fs::create_directories(folder);
    for (const std::string& name : SetNames) std::ofstream(folder / name) << "alt: " << name;
    const auto earlier = Snapshot(folder);
    // The picture is 64 KiB against a 16 KiB limit, so it cannot fit, while the other three small
    // files stay under the limit.
    const std::string big(64 * 1024, 'x');
    std::vector<FileBytes> set = NewSet();
    set[1].bytes = big;  // the second picture does not fit
    Outcome outcome;
    NumberedFile shot;
    {
        FileSizeLimit limit(16 * 1024);
        outcome = WriteFileSet(folder.string(), set);
        // No Mondparallaxe file exists and after is 0, so the attempted name is
        // Mondparallaxe01.bmp. On failure, number stays 0.
        shot = WriteNumberedFile(folder.string(), "Mondparallaxe", ".bmp", 0, big);
    }
    EXPECT_FALSE(outcome.ok);
    // The message quotes the full path between „ and “.
    EXPECT_EQ(outcome.message,
              "\u201E" + (folder / "Parallaxe-Effekt.png").string() +
                  "\u201C konnte nicht vollständig geschrieben werden: der Datenträger ist voll "
                  "(oder die Datei zu groß); die bisherigen Dateien im Ordner sind unverändert.");
    EXPECT_FALSE(shot.outcome.ok);
    EXPECT_EQ(shot.number, 0);
    EXPECT_NE(shot.outcome.message.find("Mondparallaxe01.bmp\u201C konnte nicht vollständig"),
              std::string::npos)
        << shot.outcome.message;
    // The folder must equal its earlier snapshot, which holds only the four "alt: " files and
    // nothing partial.
    EXPECT_EQ(Snapshot(folder), earlier) << "no new, partial or temporary file";
}

// Two programs saving into one folder at the same moment: every picture is
// kept under a number of its own, whichever way the two interleave.
TEST_F(SafeFilesTest, SavesRacingForOneNumberAreAllKept) {
    // Two threads save 25 pictures each into one folder.
    constexpr int PerWriter = 25;
    const std::string folder = (root_ / "bilder").string();
    fs::create_directories(folder);
    auto writer = [&](char who, std::vector<int32_t>* numbers) {
        for (int k = 0; k < PerWriter; ++k) {
            const std::string bytes = std::string(1, who) + std::to_string(k);
            const NumberedFile f = WriteNumberedFile(folder, "Mondparallaxe", ".bmp", 0, bytes);
            // A failed save is recorded as -1, so the EXPECT_GT check below catches it.
            numbers->push_back(f.outcome.ok ? f.number : -1);
        }
    };
    std::vector<int32_t> a, b;
    std::thread first(writer, 'a', &a), second(writer, 'b', &b);
    first.join();
    second.join();

    std::set<std::string> contents;
    std::set<int32_t> numbers;
    for (const std::vector<int32_t>* list : {&a, &b})
        for (int32_t n : *list) {
            EXPECT_GT(n, 0);
            numbers.insert(n);
            contents.insert(Read(fs::path(folder) / NumberedName("Mondparallaxe", n, ".bmp")));
        }
    // With 50 distinct numbers, a smallest of 1 and a largest of 50 together mean exactly the
    // numbers 1 to 50 were given.
    EXPECT_EQ(numbers.size(), 2u * PerWriter) << "no number given twice";
    EXPECT_EQ(*numbers.begin(), 1);
    EXPECT_EQ(*numbers.rbegin(), 2 * PerWriter) << "no gaps: a taken name costs no number";
    // The contents "a0" to "b24" are all different, so 50 distinct readings mean no picture
    // overwrote another.
    EXPECT_EQ(contents.size(), 2u * PerWriter) << "no picture replaced by another";
    EXPECT_TRUE(Hidden(folder).empty());
}

TEST_F(SafeFilesTest, NumberedFilesNeverTakeANameThatIsThere) {
    struct Case {
        const char* name;
        std::vector<std::string> there;  // files, or "name -> target" for links
        int32_t after;
        std::string written;
    };
    // The cases expect one more than the larger of the highest matching number and after, written
    // with two digits. For example, 03 with after 7 gives 08, while Messwerte9a.csv and other
    // stems do not match.
    const Case cases[] = {
        {"first in an empty folder", {}, 0, "Messwerte01.csv"},
        {"after the highest", {"Messwerte03.csv", "Messwerte01.csv"}, 0, "Messwerte04.csv"},
        {"after this run's count", {"Messwerte03.csv"}, 7, "Messwerte08.csv"},
        {"a dangling link is a taken name", {"Messwerte01.csv -> ../weg/x.csv"}, 0,
         "Messwerte02.csv"},
        {"other stems and suffixes do not count",
         {"Messwerte09.bmp", "Messwert09.csv", "Messwerte9a.csv", "Messwerte.csv"}, 0,
         "Messwerte01.csv"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = root_ / "messungen";
        std::error_code ignored;
        // A fresh folder for each case, so earlier cases' files do not count.
        fs::remove_all(folder, ignored);
        fs::create_directories(folder);
        for (const std::string& t : c.there) {
            // "name -> target" is split at the arrow. The four characters after its start are
            // skipped to reach the target.
            const std::size_t arrow = t.find(" -> ");
            if (arrow == std::string::npos)
                std::ofstream(folder / t) << "alt";
            else
                fs::create_symlink(t.substr(arrow + 4), folder / t.substr(0, arrow));
        }
        const auto before = Snapshot(folder);
        const NumberedFile f =
            WriteNumberedFile(folder.string(), "Messwerte", ".csv", c.after, "neu");
        ASSERT_TRUE(f.outcome.ok) << f.outcome.message;
        EXPECT_EQ(f.path, folder.string() + "/" + c.written);
        auto after = Snapshot(folder);
        // operator[] would insert an empty entry if the file were missing, so this check also
        // fails in that case.
        EXPECT_EQ(after[c.written], "neu");
        after.erase(c.written);
        EXPECT_EQ(after, before) << "everything that was there is unchanged";
        // The dangling link's target folder must not be created by writing through the link.
        EXPECT_FALSE(fs::exists(root_ / "weg"));
    }
}

// A saved measurement file or picture is an ordinary file of the user, as
// any program makes it: open(2) with 0666 less the umask, never the private
// 0600 of a temporary file.
TEST_F(SafeFilesTest, NumberedFilesGetTheModeOfAnOrdinaryFile) {
    struct Case {
        const char* name;
        mode_t umask;
        mode_t mode;  // 0666 & ~umask, worked out by hand
    };
    const Case cases[] = {
        {"the usual umask", 022, 0644},
        {"a shared group", 002, 0664},
        {"others shut out", 027, 0640},
        {"private", 077, 0600},
        {"none", 0, 0666},
    };
    const fs::path folder = root_ / "modus";
    fs::create_directories(folder);
    // umask returns the old mask, which is saved here and restored right after each call, so only
    // the save itself sees a case's mask.
    const mode_t previous = ::umask(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ::umask(c.umask);
        const NumberedFile f = WriteNumberedFile(folder.string(), "Messwerte", ".csv", 0, "neu");
        ::umask(previous);
        ASSERT_TRUE(f.outcome.ok) << f.outcome.message;
        struct stat st {};
        ASSERT_EQ(::lstat(f.path.c_str(), &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode));
        // 07777 keeps the permission and special bits. For example, a umask of 027 gives 0666 &
        // ~027 = 0640.
        EXPECT_EQ(st.st_mode & 07777, c.mode) << std::oct << (st.st_mode & 07777);
    }
}

}  // namespace
