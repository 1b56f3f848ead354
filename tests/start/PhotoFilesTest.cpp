// SPDX-License-Identifier: GPL-3.0-or-later
// The dialogue's answer to "which photos": a folder's photos in the order of
// their names, files apart by ";", and a reason for what names nothing.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/PhotoFiles.h"

namespace {

namespace fs = std::filesystem;

class PhotoFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("mond-photo-files-" + std::to_string(::getpid()));
        fs::create_directories(dir_ / "nacht" / "unterordner.jpg");
        fs::create_directories(dir_ / "leer");
        for (const char* name : {"IMG_2300.jpg", "IMG_1930.JPG", "IMG_2100.heic", "notizen.txt", "IMG_2000.jpeg"})
            std::ofstream(dir_ / "nacht" / name) << "x";
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }
    std::string At(const std::string& name) const { return (dir_ / name).string(); }
    fs::path dir_;
};

TEST_F(PhotoFilesTest, AFolderOrFilesApartBySemicolons) {
    struct Case {
        const char* name;
        std::string answer;
        std::vector<std::string> files;
    };
    const Case cases[] = {
        // By name, case kept; HEIC is named so its view can say how to get a JPEG;
        // text files and folders whose names end in .jpg are left out.
        {"a folder", At("nacht"),
         {At("nacht/IMG_1930.JPG"), At("nacht/IMG_2000.jpeg"), At("nacht/IMG_2100.heic"),
          At("nacht/IMG_2300.jpg")}},
        {"files in the order given, blanks around them ignored",
         " " + At("nacht/IMG_2300.jpg") + " ;" + At("nacht/IMG_1930.JPG") + ";",
         {At("nacht/IMG_2300.jpg"), At("nacht/IMG_1930.JPG")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Result<std::vector<std::string>> named = PhotoFilesNamed(c.answer);
        ASSERT_TRUE(named.ok) << named.message;
        EXPECT_EQ(named.value, c.files);
    }
}

TEST_F(PhotoFilesTest, WhatNamesNoPhotoIsRefusedWithItsName) {
    struct Case {
        const char* name;
        std::string answer, reasonHas;
    };
    const Case cases[] = {
        {"nothing", " ; ", "Ordner mit Fotos"},
        {"no such file", At("nacht/IMG_2400.jpg"), "„" + At("nacht/IMG_2400.jpg") + "“ gibt es nicht"},
        {"a folder without photos", At("leer"), "Im Ordner „" + At("leer") + "“ liegt kein Foto"},
        {"one of two missing", At("nacht/IMG_2300.jpg") + ";" + At("fehlt"), "„" + At("fehlt") + "“"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Result<std::vector<std::string>> named = PhotoFilesNamed(c.answer);
        ASSERT_FALSE(named.ok);
        EXPECT_NE(named.message.find(c.reasonHas), std::string::npos) << named.message;
    }
}

}  // namespace
