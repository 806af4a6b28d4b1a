// A batch run on the program's document in a fresh folder with in/, out/ and
// old/ subfolders, reporting to a recording front end.
#pragma once

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

#include "batch/batchrun.h"
#include "batch/recordingfrontend.h"
#include "document/jwwdata.h"
#include "platform/paths.h"
#include "support/languagesetting.h"
#include "support/testsupport.h"

namespace vellimor::test {

inline std::string S(const std::filesystem::path& p) {
    return p.string();
}

inline std::size_t FileCount(const std::filesystem::path& dir) {
    namespace fs = std::filesystem;
    return std::size_t(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
}

struct TRunFixture : ::testing::Test {
    // The texts the tests expect are the Japanese ones.
    TLanguageScope Japanese{TLanguage::Japanese};
    TJwwData Doc;
    TRecordingFrontEnd FrontEnd;
    TBatchRun Run{Doc, FrontEnd};
    TempDir Dir;

    void SetUp() override {
        for (const char* d : {"in", "out", "old"})
            std::filesystem::create_directory(Dir / d);
    }
    std::string In(const std::string& name) const { return S(Dir / "in" / U8(name)); }
    std::string Folder(const std::string& name) const {
        return S(Dir / name) + platform::PathSeparator;
    }
    const TRecordedLine& Line(std::size_t i) const { return FrontEnd.Log.at(i); }
};

} // namespace vellimor::test
