#include "reader/speech/voice_catalogue.h"

#include "reader/speech/espeak_speech_engine.h"

namespace duvelin {

// The engine's own list, read once per process, so that positions mean the same voice here
// and in every speech engine.
std::vector<std::string> VoiceCatalogue::VoiceDescriptions() {
  std::vector<std::string> descriptions;
  for (const EspeakVoice& voice : EspeakSpeechEngine::InstalledVoices()) descriptions.push_back(voice.token.description);
  return descriptions;
}

}  // namespace duvelin
