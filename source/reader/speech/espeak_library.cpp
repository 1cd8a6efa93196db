/*
 * Opens the shared espeak-ng library on demand and fills a table with eight of its functions.
 * Espeak() caches the outcome, so null means either library missing or any function absent.
 */
#include "reader/speech/espeak_library.h"

#include "common/shared_library.h"

namespace duvelin {
namespace {

const EspeakLibrary* Open() {
  void* library = OpenSharedLibrary({"libespeak-ng.so.1", "libespeak-ng.so"});
  if (!library) return nullptr;
  static EspeakLibrary table;
  const bool found = FindFunction(library, "espeak_Initialize", table.Initialize) &&
                     FindFunction(library, "espeak_SetSynthCallback", table.SetSynthCallback) &&
                     FindFunction(library, "espeak_ng_GetSampleRate", table.GetSampleRate) &&
                     FindFunction(library, "espeak_ListVoices", table.ListVoices) &&
                     FindFunction(library, "espeak_SetVoiceByName", table.SetVoiceByName) &&
                     FindFunction(library, "espeak_SetParameter", table.SetParameter) &&
                     FindFunction(library, "espeak_Synth", table.Synth) &&
                     FindFunction(library, "espeak_Synchronize", table.Synchronize);
  // Any failed lookup yields null, even though some table slots may already be filled.
  return found ? &table : nullptr;
}

}  // namespace

const EspeakLibrary* Espeak() {
  // A function-local static initialises once, even across threads; failure is never retried.
  static const EspeakLibrary* library = Open();
  return library;
}

}  // namespace duvelin
