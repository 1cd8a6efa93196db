// Opening a shared library at run time instead of linking it, for the libraries the program
// needs only later (libmpv, espeak-ng): the first of its names that opens, with its symbols
// kept to itself, and its functions looked up by name. What to do without it is the caller's.
#pragma once

#include <dlfcn.h>

#include <initializer_list>

namespace duvelin {

// The library under the first of `names` that opens (RTLD_NOW | RTLD_LOCAL); null when none
// does. It stays open for the rest of the process.
inline void* OpenSharedLibrary(std::initializer_list<const char*> names) {
  for (const char* name : names)
    if (void* library = ::dlopen(name, RTLD_NOW | RTLD_LOCAL)) return library;
  return nullptr;
}

// Sets `function` to the library's function `name`; false when it has none.
template <typename Function>
bool FindFunction(void* library, const char* name, Function& function) {
  function = reinterpret_cast<Function>(::dlsym(library, name));
  return function != nullptr;
}

}  // namespace duvelin
