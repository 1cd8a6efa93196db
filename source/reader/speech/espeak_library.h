// espeak-ng, opened by the first voice list or synthesis rather than when the program starts:
// with its audio and sound-file libraries it is a dozen libraries that would otherwise be loaded
// and relocated before the program's first line runs (the voice list is read on a thread of its
// own while Qt starts, so the opening happens there too). Its functions are reached through this
// table; Espeak() is null when espeak-ng cannot be opened, which the engine reports as an engine
// that will not start.
#pragma once

#include <espeak-ng/espeak_ng.h>
#include <espeak-ng/speak_lib.h>

namespace duvelin {

struct EspeakLibrary {
  decltype(&::espeak_Initialize) Initialize;
  decltype(&::espeak_SetSynthCallback) SetSynthCallback;
  decltype(&::espeak_ng_GetSampleRate) GetSampleRate;
  decltype(&::espeak_ListVoices) ListVoices;
  decltype(&::espeak_SetVoiceByName) SetVoiceByName;
  decltype(&::espeak_SetParameter) SetParameter;
  decltype(&::espeak_Synth) Synth;
  decltype(&::espeak_Synchronize) Synchronize;
};

// The table, opened on the first call (from any thread); null when espeak-ng is missing.
const EspeakLibrary* Espeak();

}  // namespace duvelin
