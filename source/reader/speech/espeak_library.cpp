#include "reader/speech/espeak_library.h"

#include <dlfcn.h>

namespace duvelin {
namespace {

template <typename Function>
bool Find(void* library, const char* name, Function& function) {
  function = reinterpret_cast<Function>(::dlsym(library, name));
  return function != nullptr;
}

const EspeakLibrary* Open() {
  void* library = ::dlopen("libespeak-ng.so.1", RTLD_NOW | RTLD_LOCAL);
  if (!library) library = ::dlopen("libespeak-ng.so", RTLD_NOW | RTLD_LOCAL);
  if (!library) return nullptr;
  static EspeakLibrary table;
  const bool found = Find(library, "espeak_Initialize", table.Initialize) &&
                     Find(library, "espeak_SetSynthCallback", table.SetSynthCallback) &&
                     Find(library, "espeak_ng_GetSampleRate", table.GetSampleRate) &&
                     Find(library, "espeak_ListVoices", table.ListVoices) &&
                     Find(library, "espeak_SetVoiceByName", table.SetVoiceByName) &&
                     Find(library, "espeak_SetParameter", table.SetParameter) &&
                     Find(library, "espeak_Synth", table.Synth) &&
                     Find(library, "espeak_Synchronize", table.Synchronize);
  return found ? &table : nullptr;
}

}  // namespace

const EspeakLibrary* Espeak() {
  static const EspeakLibrary* library = Open();
  return library;
}

}  // namespace duvelin
