// The files a group's sessions write (its .FRM and .REQ cases), held byte for
// byte to the copies in the group folder's expected/ (EXPECTED_DIR). The copies
// are the group's own: `make refresh-fixtures` runs the content cases with
// REFRESH_FIXTURES set, which rewrites every copy that differs from what was
// written, and then shows what changed.
#pragma once
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <gtest/gtest.h>
#include "tests/common/session.h"

namespace expected {

inline std::string Path(const std::string& name) { return std::string(EXPECTED_DIR) + "/" + name; }

inline bool Refreshing() {
    const char* refresh = std::getenv("REFRESH_FIXTURES");
    return refresh && *refresh && std::string(refresh) != "0";
}

// The recorded copy, "<missing>" when there is none.
inline std::string Read(const std::string& name) { return session::ReadFile(Path(name)); }

// Expects `written` to be the recorded copy `name`; while refreshing, records it.
inline void ExpectFile(const std::string& name, const std::string& written) {
    if (Refreshing() && written != "<missing>" && written != Read(name)) {
        std::filesystem::create_directories(std::filesystem::path(Path(name)).parent_path());
        std::ofstream out(Path(name), std::ios::binary);
        out << written;
        ASSERT_TRUE(out.good()) << "cannot write " << Path(name);
    }
    EXPECT_EQ(written, Read(name)) << name << " differs from " << Path(name)
                                   << " (make refresh-fixtures records what the build writes now)";
}

}  // namespace expected
