/*
 * Builds voices, audio outputs and network objects for the speech code, all tied to one
 * main-thread scheduler through which other threads post their work.
 */
#include "shell/qt/program_speech_devices.h"

#include <stdexcept>

#include <cstdlib>

#include "common/qt/qt_http_client.h"
#include "common/qt/qt_scheduler.h"
#include "common/qt/qt_udp_socket.h"
#include "reader/speech/espeak_speech_engine.h"

namespace duvelin {

ProgramSpeechDevices::ProgramSpeechDevices()
    : m_mainThread(std::make_unique<QtScheduler>()), m_audio(AudioOptionsFromEnvironment()) {}

ProgramSpeechDevices::~ProgramSpeechDevices() = default;

MpvOptions ProgramSpeechDevices::AudioOptionsFromEnvironment() {
  MpvOptions options;
  // An unset or empty variable keeps mpv's default output.
  if (const char* driver = std::getenv("DUVELIN_AUDIO_OUTPUT"); driver && *driver) options.audioOutput = driver;
  return options;
}

MainThreadPost ProgramSpeechDevices::Post() {
  // The function holds a plain pointer to the scheduler, so it can be used only while this object
  // lives.
  return [scheduler = m_mainThread.get()](MainThreadTask task) { scheduler->Post(std::move(task)); };
}

OwnedVoice ProgramSpeechDevices::MakeVoice() {
  OwnedVoice voice;
  // The output is made first because the engine is built on it; each voice gets an output of its
  // own.
  voice.output = std::make_unique<MpvAudioOutput>(Post(), m_audio);
  voice.engine = std::make_unique<EspeakSpeechEngine>(*voice.output, Post());
  // A failure of the engine's worker reaches the error trap from the message loop.
  voice.engine->SetErrorHandler([post = Post()](const std::string& message) {
    // The exception is rethrown on the main thread, so it passes through the message loop to the
    // error trap rather than staying on the worker.
    post([message] { throw std::runtime_error(message); });
  });
  return voice;
}

std::unique_ptr<AudioOutput> ProgramSpeechDevices::MakeAudioOutput() {
  return std::make_unique<MpvAudioOutput>(Post(), m_audio);
}

std::unique_ptr<UdpSocket> ProgramSpeechDevices::MakeUdpSocket() { return std::make_unique<QtUdpSocket>(); }

std::unique_ptr<HostResolver> ProgramSpeechDevices::MakeHostResolver() { return std::make_unique<QtHostResolver>(); }

std::unique_ptr<HttpClient> ProgramSpeechDevices::MakeHttpClient() { return std::make_unique<QtHttpClient>(); }

}  // namespace duvelin
