// The EXE writer on a fixture linked with the real stub and link script.
#include <gtest/gtest.h>

#include "tests/common/tool_run.h"

using namespace dosruntime;

namespace {

uint16_t Word(const std::vector<uint8_t>& b, size_t at) { return uint16_t(b[at] | b[at + 1] << 8); }

struct Fixture {
    std::vector<uint8_t> exe = ReadBytes(FixtureFile("FIXTURE.EXE"));
    std::vector<uint8_t> nearImage = ReadBytes(FixtureFile("fixture.bin"));
    std::vector<uint8_t> data = ReadBytes(FIXTURE_DATA);
    std::map<std::string, uint32_t> symbols = Symbols(FixtureFile("fixture.elf"));
};

TEST(Mkexe, HeaderHasNoRelocationsAndPointsIntoTheNearSegment) {
    Fixture f;
    ASSERT_GE(f.exe.size(), 32u);
    ASSERT_EQ(f.data.size(), 37u);
    const uint16_t dataParagraphs = 3;  // 37 bytes, padded to 48
    EXPECT_EQ(f.exe[0], 'M');
    EXPECT_EQ(f.exe[1], 'Z');
    EXPECT_EQ(Word(f.exe, 6), 0) << "relocations";
    EXPECT_EQ(Word(f.exe, 8), 2) << "header paragraphs";
    EXPECT_EQ(Word(f.exe, 14), dataParagraphs) << "SS";
    EXPECT_EQ(Word(f.exe, 22), dataParagraphs) << "CS";
    EXPECT_EQ(Word(f.exe, 20), f.symbols.at("_start")) << "IP";
    EXPECT_EQ(Word(f.exe, 20), 0);
    EXPECT_EQ(Word(f.exe, 16), f.symbols.at("__stack_top")) << "SP";
    EXPECT_EQ(Word(f.exe, 16) % 2, 0);
    EXPECT_GT(Word(f.exe, 16), f.symbols.at("__bss_end"));
}

TEST(Mkexe, SizesAgreeWithTheFile) {
    Fixture f;
    const uint32_t fileBytes = uint32_t(f.exe.size());
    EXPECT_EQ(fileBytes, 32 + 48 + f.nearImage.size());
    EXPECT_EQ(Word(f.exe, 4), (fileBytes + 511) / 512) << "pages";
    EXPECT_EQ(Word(f.exe, 2), fileBytes % 512) << "bytes in the last page";
    // The load module and minalloc reach the stack top, and not a paragraph more.
    const uint32_t loadParagraphs = (fileBytes - 32 + 15) / 16;
    const uint32_t allocated = (loadParagraphs + Word(f.exe, 10)) * 16;
    const uint32_t needed = 48 + f.symbols.at("__stack_top");
    EXPECT_GE(allocated, needed);
    EXPECT_LT(allocated, needed + 16);
    EXPECT_EQ(Word(f.exe, 12), Word(f.exe, 10)) << "maxalloc";
}

TEST(Mkexe, DataBlockThenNearImage) {
    Fixture f;
    ASSERT_EQ(f.exe.size(), 32 + 48 + f.nearImage.size());
    EXPECT_TRUE(std::equal(f.data.begin(), f.data.end(), f.exe.begin() + 32));
    for (size_t i = 32 + f.data.size(); i < 32 + 48; i++) EXPECT_EQ(f.exe[i], 0) << "padding at " << i;
    EXPECT_TRUE(std::equal(f.nearImage.begin(), f.nearImage.end(), f.exe.begin() + 80));
    EXPECT_EQ(f.nearImage.size(), f.symbols.at("__image_end"));
}

TEST(DosLink, FailsWhenTheNearSegmentPassesSixtyFourKiB) {
    RunResult r = RunTool("ld -m elf_i386 -T " SOURCE_DIR "/platform/dos/dos.ld -o " + FixtureFile("big.elf") + " " +
                      FixtureFile("crt0.o") + " " + FixtureFile("big_bss.o"));
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.output.find("exceeds 64 KiB"), std::string::npos) << r.output;
}

// ELF files with chosen symbol values, for the checks the link script cannot reach.
struct BadCase {
    const char* name;
    uint32_t imageEnd, bssEnd, stackTop;
    size_t binBytes;
    const char* message;
};

void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

class MkexeRefuses : public ::testing::TestWithParam<BadCase> {};

TEST_P(MkexeRefuses, WithAMessage) {
    const BadCase& c = GetParam();
    const std::string elf = FixtureFile((std::string(c.name) + ".elf").c_str());
    const std::string bin = FixtureFile((std::string(c.name) + ".bin").c_str());
    char defsyms[200];
    std::snprintf(defsyms, sizeof defsyms,
                  "--defsym=_start=0 --defsym=__image_end=%u --defsym=__bss_end=%u --defsym=__stack_top=%u", c.imageEnd, c.bssEnd,
                  c.stackTop);
    RunResult link = RunTool("ld -m elf_i386 -e 0 " + std::string(defsyms) + " -o " + elf + " " + FixtureFile("fixture.o"));
    ASSERT_EQ(link.status, 0) << link.output;
    std::ofstream(bin, std::ios::binary) << std::string(c.binBytes, '\x90');
    RunResult r = RunTool(std::string(MKEXE) + " " + elf + " " + bin + " " FIXTURE_DATA " " + FixtureFile("bad.exe"));
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
}

INSTANTIATE_TEST_SUITE_P(Cases, MkexeRefuses,
                         ::testing::Values(BadCase{"overflow", 100, 200, 0xFFF8, 100, "near segment overflow"},
                                           BadCase{"short_image", 100, 200, 300, 99, "but the image ends at 100"},
                                           BadCase{"odd_stack", 100, 200, 301, 100, "is odd"},
                                           BadCase{"disorder", 100, 90, 300, 100, "out of order"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
