// Runs the binutils and the EXE writer on the fixture files, for the tests here.
#pragma once
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace dosruntime {

struct RunResult {
    int status;
    std::string output;  // stdout and stderr
};

// The command is built only from the build's own paths, never from outside input.
inline RunResult RunTool(const std::string& command) {
    RunResult r{-1, ""};
    FILE* p = popen((command + " 2>&1").c_str(), "r");
    if (!p) return r;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, p)) > 0) r.output.append(buffer, n);
    r.status = pclose(p);
    return r;
}

inline std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Symbol -> value, from nm.
inline std::map<std::string, uint32_t> Symbols(const std::string& file) {
    std::map<std::string, uint32_t> symbols;
    std::istringstream lines(RunTool("nm " + file).output);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string value, type, name;
        if (fields >> value >> type >> name) symbols[name] = uint32_t(std::stoul(value, nullptr, 16));
    }
    return symbols;
}

inline std::string FixtureFile(const char* name) { return std::string(FIXTURE_DIR) + "/" + name; }

}  // namespace dosruntime
