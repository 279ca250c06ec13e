#include "frontends/common/user_folder.h"
#include <errno.h>
#include <pwd.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>
#include "frontends/common/frontend.h"
#include "group_facts.h"  // generated from the group file: GROUP_NAME

namespace frontend {

namespace {
const char FolderName[] = GROUP_NAME;  // as the group's files show it

bool IsDirectory(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string Home() {
    const char* home = getenv("HOME");
    if (home && *home) return home;
    const struct passwd* pw = getpwuid(getuid());
    return pw && pw->pw_dir ? pw->pw_dir : "";
}

// XDG_DOCUMENTS_DIR="$HOME/Documents" in user-dirs.dirs: a path in double
// quotes, absolute or starting with $HOME, a backslash quoting the next
// character. Nothing else is expanded: the file is read, never run.
std::string DocumentsFromUserDirs(const std::string& home) {
    const char* config = getenv("XDG_CONFIG_HOME");
    std::string file = (config && *config == '/' ? std::string(config) : home + "/.config") + "/user-dirs.dirs";
    std::string text;
    if (!ReadFile(file, text)) return "";
    const std::string key = "XDG_DOCUMENTS_DIR=\"";
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(at, end - at);
        at = end + 1;
        size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line.compare(start, key.size(), key) != 0) continue;
        std::string value;
        size_t i = start + key.size();
        for (; i < line.size() && line[i] != '"'; i++) {
            if (line[i] == '\\' && i + 1 < line.size()) i++;
            value += line[i];
        }
        if (i == line.size()) return "";  // no closing quote
        if (value.compare(0, 5, "$HOME") == 0 && (value.size() == 5 || value[5] == '/'))
            return home + value.substr(5);
        return value[0] == '/' ? value : "";
    }
    return "";
}
}  // namespace

bool UserFolder(const char* command, std::string& folder) {
    std::string home = Home();
    if (home.empty()) {
        fprintf(stderr, "%s: --user-folder: no home folder (HOME is not set)\n", command);
        return false;
    }
    const char* documents = getenv("XDG_DOCUMENTS_DIR");
    std::string base = documents && *documents == '/' ? documents : DocumentsFromUserDirs(home);
    if (base.empty() || !IsDirectory(base)) base = home;
    while (base.size() > 1 && base.back() == '/') base.pop_back();
    folder = (base == "/" ? "" : base) + "/" + FolderName;
    return true;
}

bool EnterUserFolder(const char* command, const std::string& folder) {
    if (mkdir(folder.c_str(), 0777) != 0 && errno != EEXIST) {
        fprintf(stderr, "%s: cannot make the folder %s: %s\n", command, folder.c_str(), strerror(errno));
        return false;
    }
    if (chdir(folder.c_str()) != 0) {
        fprintf(stderr, "%s: cannot enter the folder %s: %s\n", command, folder.c_str(), strerror(errno));
        return false;
    }
    return true;
}

}  // namespace frontend
