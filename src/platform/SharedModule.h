// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

namespace notaline {

// The address of `symbol` in the first of the shared modules `candidates`
// that loads: each a path, or a bare name that the dynamic loader looks for
// as it looks for libraries. The module is loaded on the first call and
// stays loaded for the life of the process. Raises an Error of the kind
// ModuleNotLoaded, naming the first candidate and the loader's reason for
// it, when none loads or the symbol is not there.
const void* ModuleSymbol(const std::vector<std::string>& candidates, const char* symbol);

}  // namespace notaline
