// The commands of assetc, callable from tests as well as from its main.
#pragma once
#include <string>
#include <vector>

namespace assetc {

// Returns the process exit code; messages go to stderr.
int RunCommand(const std::string& assetsDir, const std::vector<std::string>& args);

}  // namespace assetc
