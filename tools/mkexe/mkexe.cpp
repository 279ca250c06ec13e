// mkexe ELF NEAR.bin DATA.dat OUT.EXE
// Writes an MZ executable without relocations: the header, the data block padded
// to 16 bytes, then the near image (code and data of the one near segment).
// CS = SS = the data block's size in paragraphs, relative to the load segment,
// so the near segment starts right after the data block; IP = _start, SP = the
// stack top. The bss and the stack follow the image in memory, asked for through
// the header's minimum allocation. The symbols come from the ELF's symbol table.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

[[noreturn]] void Fail(const std::string& message) {
    std::fprintf(stderr, "mkexe: %s\n", message.c_str());
    std::exit(1);
}

std::vector<uint8_t> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) Fail("cannot read " + path);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

uint32_t Le32(const std::vector<uint8_t>& b, size_t at) {
    if (at + 4 > b.size()) Fail("truncated ELF file");
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

uint16_t Le16(const std::vector<uint8_t>& b, size_t at) {
    if (at + 2 > b.size()) Fail("truncated ELF file");
    return uint16_t(b[at] | b[at + 1] << 8);
}

// Every named symbol of an ELF32 little-endian file.
std::map<std::string, uint32_t> ElfSymbols(const std::vector<uint8_t>& elf, const std::string& path) {
    if (elf.size() < 52 || std::memcmp(elf.data(), "\x7F" "ELF", 4) != 0 || elf[4] != 1 || elf[5] != 1)
        Fail(path + " is not a 32-bit little-endian ELF file");
    uint32_t shoff = Le32(elf, 32);
    uint16_t shentsize = Le16(elf, 46), shnum = Le16(elf, 48);
    std::map<std::string, uint32_t> symbols;
    for (uint16_t i = 0; i < shnum; i++) {
        size_t sh = size_t(shoff) + size_t(i) * shentsize;
        if (Le32(elf, sh + 4) != 2) continue;  // SHT_SYMTAB
        uint32_t offset = Le32(elf, sh + 16), size = Le32(elf, sh + 20);
        uint32_t link = Le32(elf, sh + 24), entsize = Le32(elf, sh + 36);
        if (link >= shnum || entsize < 16) Fail(path + ": bad symbol table");
        size_t strsh = size_t(shoff) + size_t(link) * shentsize;
        uint32_t stroff = Le32(elf, strsh + 16), strsize = Le32(elf, strsh + 20);
        if (size_t(stroff) + strsize > elf.size()) Fail(path + ": bad string table");
        for (uint32_t at = offset; at + entsize <= offset + size; at += entsize) {
            uint32_t name = Le32(elf, at);
            if (name == 0 || name >= strsize) continue;
            const char* s = reinterpret_cast<const char*>(elf.data() + stroff + name);
            symbols[std::string(s, strnlen(s, strsize - name))] = Le32(elf, at + 4);
        }
    }
    if (symbols.empty()) Fail(path + " has no symbol table");
    return symbols;
}

uint32_t Symbol(const std::map<std::string, uint32_t>& symbols, const char* name) {
    auto it = symbols.find(name);
    if (it == symbols.end()) Fail(std::string("symbol ") + name + " missing (not linked with platform/dos/dos.ld?)");
    return it->second;
}

void Put16(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    if (v > 0xFFFF) Fail("header field out of range");
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
}

uint32_t Paragraphs(uint32_t bytes) { return (bytes + 15) / 16; }

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: mkexe ELF NEAR.bin DATA.dat OUT.EXE\n");
        return 2;
    }
    const std::string elfPath = argv[1], nearPath = argv[2], dataPath = argv[3], outPath = argv[4];
    auto symbols = ElfSymbols(ReadFile(elfPath), elfPath);
    const uint32_t entry = Symbol(symbols, "_start");
    const uint32_t imageEnd = Symbol(symbols, "__image_end");
    const uint32_t bssEnd = Symbol(symbols, "__bss_end");
    const uint32_t stackTop = Symbol(symbols, "__stack_top");

    std::vector<uint8_t> nearImage = ReadFile(nearPath);
    std::vector<uint8_t> data = ReadFile(dataPath);
    if (nearImage.size() != imageEnd)
        Fail(nearPath + " holds " + std::to_string(nearImage.size()) + " bytes, but the image ends at " +
             std::to_string(imageEnd));
    if (bssEnd < imageEnd || stackTop < bssEnd) Fail("image, bss and stack are out of order");
    if (stackTop & 1) Fail("the stack top " + std::to_string(stackTop) + " is odd");
    if (stackTop > 0xFFF0)
        Fail("near segment overflow: stack top " + std::to_string(stackTop) + " of 65520 bytes at most");
    if (entry >= imageEnd) Fail("entry point outside the image");

    const uint32_t dataParagraphs = Paragraphs(uint32_t(data.size()));
    data.resize(dataParagraphs * 16, 0);
    const uint32_t headerBytes = 32;  // 28 bytes of fields, padded to two paragraphs
    const uint32_t loadBytes = uint32_t(data.size() + nearImage.size());
    const uint32_t fileBytes = headerBytes + loadBytes;
    // DOS gives the load module its paragraphs plus minalloc; the near segment
    // must reach the stack top. maxalloc = minalloc: take no more than that.
    const uint32_t needed = Paragraphs(dataParagraphs * 16 + stackTop);
    const uint32_t minalloc = needed - Paragraphs(loadBytes);
    if (dataParagraphs > 0xFFFF || fileBytes > 0x9FFFF) Fail("data block too large for a DOS program");

    std::vector<uint8_t> header(headerBytes, 0);
    header[0] = 'M';
    header[1] = 'Z';
    Put16(header, 2, fileBytes % 512);           // bytes in the last page
    Put16(header, 4, (fileBytes + 511) / 512);   // pages
    Put16(header, 6, 0);                         // relocations
    Put16(header, 8, headerBytes / 16);          // header paragraphs
    Put16(header, 10, minalloc);
    Put16(header, 12, minalloc ? minalloc : 1);  // 0 would mean "load high"
    Put16(header, 14, dataParagraphs);           // SS
    Put16(header, 16, stackTop);                 // SP
    Put16(header, 18, 0);                        // checksum, unused by DOS
    Put16(header, 20, entry);                    // IP
    Put16(header, 22, dataParagraphs);           // CS
    Put16(header, 24, 0x1C);                     // relocation table offset
    Put16(header, 26, 0);                        // overlay number

    std::ofstream out(outPath, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(header.data()), header.size());
    out.write(reinterpret_cast<const char*>(data.data()), data.size());
    out.write(reinterpret_cast<const char*>(nearImage.data()), nearImage.size());
    out.close();
    if (!out) Fail("cannot write " + outPath);

    std::printf("%s: near segment %u / 65536 bytes (image %u, bss %u, stack %u), data %u bytes, file %u bytes\n",
                outPath.c_str(), stackTop, imageEnd, bssEnd - imageEnd, stackTop - bssEnd,
                unsigned(data.size()), fileBytes);
    return 0;
}
