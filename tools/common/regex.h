// <regex> for the build tools. With -O2 and the sanitizers, GCC 12 warns
// -Wmaybe-uninitialized inside the library's own std::function as <regex> uses
// it (bits/std_function.h); the warning is the standard library's and names
// none of our variables, so it is silenced for these headers only.
#pragma once
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <functional>
#include <regex>
#pragma GCC diagnostic pop
