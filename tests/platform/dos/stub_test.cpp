// The start-up stub runs before the processor is known: up to pc_cpu_386 it may
// hold only 8086 instructions, except the one 286 SMSW that runs after the 8086
// test has been passed. Checked on the disassembly of the stub's object file.
#include <gtest/gtest.h>

#include "tests/common/tool_run.h"

using namespace dosruntime;

namespace {

struct Instruction {
    uint32_t address;
    std::vector<uint8_t> bytes;
    std::string text;
};

std::vector<Instruction> Disassemble(const std::string& object) {
    std::vector<Instruction> code;
    RunResult r = RunTool("objdump -d -Mi8086 -j .text.crt0 " + object);
    EXPECT_EQ(r.status, 0) << r.output;
    std::istringstream lines(r.output);
    std::string line;
    while (std::getline(lines, line)) {
        // "  2f:\te9 93 00             \tjmp    c5 <pc_cpu_386>"; long ones go on
        // in a line with bytes only.
        size_t colon = line.find(":\t");
        if (colon == std::string::npos || line.find_first_not_of(" 0123456789abcdef") != colon) continue;
        size_t bytesEnd = line.find('\t', colon + 2);
        std::istringstream hex(line.substr(colon + 2, bytesEnd == std::string::npos ? std::string::npos
                                                                                   : bytesEnd - colon - 2));
        std::vector<uint8_t> bytes;
        std::string b;
        while (hex >> b) bytes.push_back(uint8_t(std::stoul(b, nullptr, 16)));
        if (bytesEnd == std::string::npos && !code.empty()) {
            code.back().bytes.insert(code.back().bytes.end(), bytes.begin(), bytes.end());
            continue;
        }
        code.push_back({uint32_t(std::stoul(line.substr(0, colon), nullptr, 16)), bytes,
                        bytesEnd == std::string::npos ? "" : line.substr(bytesEnd + 1)});
    }
    return code;
}

// Why an instruction would not run on an 8086, or "" when it would.
std::string Not8086(const Instruction& i) {
    for (uint8_t b : i.bytes) {
        if (b == 0x26 || b == 0x2E || b == 0x36 || b == 0x3E || b == 0xF0 || b == 0xF2 || b == 0xF3) continue;
        if (b >= 0x64 && b <= 0x67) return "386 prefix";
        if (b == 0x0F) return "two-byte opcode (286+)";
        if ((b >= 0x60 && b <= 0x6F) || b == 0xC0 || b == 0xC1 || b == 0xC8 || b == 0xC9) return "186+ opcode";
        return "";
    }
    return "no opcode";
}

bool IsSmsw(const Instruction& i) {
    return i.bytes.size() == 3 && i.bytes[0] == 0x0F && i.bytes[1] == 0x01 && ((i.bytes[2] >> 3) & 7) == 4;
}

struct Stub {
    std::vector<Instruction> code = Disassemble(FixtureFile("crt0.o"));
    std::map<std::string, uint32_t> symbols = Symbols(FixtureFile("crt0.o"));
};

TEST(StartupStub, RunsOnlyEightySixCodeUntilTheProcessorIsKnown) {
    Stub s;
    const uint32_t not8086 = s.symbols.at("pc_cpu_not_8086"), is386 = s.symbols.at("pc_cpu_386");
    ASSERT_LT(not8086, is386);
    ASSERT_GT(s.code.size(), 40u);
    int smsw = 0, checked = 0;
    for (const Instruction& i : s.code) {
        if (i.address >= is386) break;
        checked++;
        if (IsSmsw(i)) {
            smsw++;
            EXPECT_GE(i.address, not8086) << "SMSW before the 8086 test";
            continue;
        }
        EXPECT_EQ(Not8086(i), "") << std::hex << i.address << ": " << i.text;
    }
    EXPECT_EQ(smsw, 1);
    EXPECT_GT(checked, 40);  // the message writer is in the range too
}

// The scan above must be able to see 386 code: the code after pc_cpu_386 has it.
TEST(StartupStub, ThreeEightySixPartIsSeenAsSuch) {
    Stub s;
    const uint32_t is386 = s.symbols.at("pc_cpu_386");
    int found = 0;
    for (const Instruction& i : s.code) {
        if (i.address >= is386 && Not8086(i) == "386 prefix") found++;
    }
    EXPECT_GT(found, 3);
}

TEST(StartupStub, TooOldPathEndsTheProgramBeforeTheThreeEightySixPart) {
    Stub s;
    const uint32_t tooOld = s.symbols.at("pc_cpu_too_old"), is386 = s.symbols.at("pc_cpu_386");
    ASSERT_LT(tooOld, is386);
    // The message path ends in INT 21h AH=4Ch; nothing after it reaches pc_cpu_386 by falling through.
    bool exits = false;
    for (size_t n = 0; n + 1 < s.code.size(); n++) {
        const Instruction& i = s.code[n];
        if (i.address < tooOld || i.address >= is386) continue;
        if (i.bytes == std::vector<uint8_t>{0xB8, 0x00, 0x4C} && s.code[n + 1].bytes == std::vector<uint8_t>{0xCD, 0x21})
            exits = true;
    }
    EXPECT_TRUE(exits);
    // The instruction before pc_cpu_386 is a return or a jump, never a fall-through.
    const Instruction* last = nullptr;
    for (const Instruction& i : s.code) {
        if (i.address < is386) last = &i;
    }
    ASSERT_NE(last, nullptr);
    EXPECT_TRUE(last->bytes[0] == 0xC3 || last->bytes[0] == 0xEB || last->bytes[0] == 0xE9) << last->text;
}

}  // namespace
