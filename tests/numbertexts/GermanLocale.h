// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A locale with "," as the decimal mark, as a German desktop sets it for the
// program. Built into a temporary folder when none is installed.
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

// True when printf now writes a decimal comma: a C library without locales
// (WebAssembly's) accepts any name and changes nothing.
inline bool CommaInForce()
{
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.1f", 1.5);
    return std::string(probe) == "1,5";
}

// Sets LC_ALL to a German locale; false when none can be had.
inline bool SetGermanLocale()
{
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE"})
        if (std::setlocale(LC_ALL, name) != nullptr)
            return CommaInForce();
    // Built once per test program, removed when it ends.
    struct Built {
        std::string dir;
        Built()
        {
            const std::string d = (std::filesystem::temp_directory_path() /
                                   ("mond_locale_" + std::to_string(::getpid())))
                                      .string();
            std::filesystem::create_directories(d);
            const std::string cmd = "localedef -i de_DE -f UTF-8 '" + d + "/de_DE.UTF-8' >/dev/null 2>&1";
            if (std::system(cmd.c_str()) == 0)
                dir = d;
        }
        ~Built()
        {
            std::error_code ec;
            std::filesystem::remove_all(std::filesystem::temp_directory_path() /
                                            ("mond_locale_" + std::to_string(::getpid())),
                                        ec);
        }
    };
    static const Built built;
    const std::string& dir = built.dir;
    if (dir.empty())
        return false;
    ::setenv("LOCPATH", dir.c_str(), 1);
    return std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr && CommaInForce();
}

// Restores the "C" locale when it goes out of scope.
struct CLocaleAfterwards {
    ~CLocaleAfterwards() { std::setlocale(LC_ALL, "C"); }
};
