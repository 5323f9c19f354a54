// SPDX-License-Identifier: MIT
#pragma once

namespace notaline {

// The address of `symbol` in the shared module `module`, which is loaded on
// the first call and stays loaded for the life of the process. The module
// is looked for as the dynamic loader looks for libraries: the program's own
// run path leads to the modules installed with it. Raises an Error of the
// kind ModuleNotLoaded with the loader's reason when the module or the
// symbol cannot be found.
const void* ModuleSymbol(const char* module, const char* symbol);

}  // namespace notaline
