/*
 * Plays one track at a time through a single libmpv instance. Its own view of the track, m_open
 * and m_loaded, changes only as mpv's events are read. Open loads the track paused and blocks,
 * reading events, until it is loaded, ends or ten seconds pass. IsActive later drains events
 * without waiting to learn whether the track has ended. StopAndFree stops the track and consumes
 * its end event. Errors are kept as mpv error codes for ErrorCode and ErrorText.
 */
#include "music/mpv_music_backend.h"

#include "common/mpv_library.h"

#include <chrono>

namespace duvelin {
namespace {

// The label matches the one at the front of kEchoFilter, so EchoOff can remove the filter by it.
constexpr char kEchoLabel[] = "@duvelinecho";
// Mountain-valley echo: 60 ms and a softer second reflection.
constexpr char kEchoFilter[] = "@duvelinecho:lavfi=[aecho=0.8:0.88:60|400:0.4|0.25]";
// Opening a track never waits longer than this for libmpv's word.
constexpr double kOpenTimeoutSeconds = 10.0;

}  // namespace

MpvMusicBackend::MpvMusicBackend(std::string audioOutput) : m_audioOutput(std::move(audioOutput)) {}

MpvMusicBackend::~MpvMusicBackend() {
  if (m_handle) Mpv()->terminate_destroy(m_handle);
}

bool MpvMusicBackend::Init() {
  m_handle = MakeSoundOnlyMpv(m_audioOutput, {}, &m_errorCode);
  return m_handle != nullptr;
}

void MpvMusicBackend::Fail(int code) {
  m_errorCode = code;
  m_open = false;
}

bool MpvMusicBackend::Open(const std::filesystem::path& file) {
  if (!m_handle) return false;
  if (m_open) StopAndFree();
  // Paused before loading, so the new track stays silent until Play.
  Mpv()->set_property_string(m_handle, "pause", "yes");
  // Echo is a filter of the instance; a new track starts without it unless asked again.
  if (m_echo) EchoOff();
  const std::string path = file.string();
  const char* command[] = {"loadfile", path.c_str(), "replace", nullptr};
  if (const int error = Mpv()->command(m_handle, command); error < 0) {
    Fail(error);
    return false;
  }
  m_open = true;
  m_loaded = false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(kOpenTimeoutSeconds);
  // Each pass ends one of two ways: a loaded event sets m_loaded, or an end event clears m_open
  // through Fail or the normal end.
  while (m_open && !m_loaded) {
    const double left = std::chrono::duration<double>(deadline - std::chrono::steady_clock::now()).count();
    if (left <= 0) {
      StopAndFree();
      Fail(MPV_ERROR_LOADING_FAILED);
      return false;
    }
    ReadEvents(left);
  }
  return m_open;
}

void MpvMusicBackend::ReadEvents(double timeoutSeconds) {
  double wait = timeoutSeconds;
  while (m_handle) {
    mpv_event* event = Mpv()->wait_event(m_handle, wait);
    // Only the first wait blocks; the rest return at once, so pending events are drained and the
    // loop stops at the first empty one.
    wait = 0;
    if (event->event_id == MPV_EVENT_NONE) return;
    if (event->event_id == MPV_EVENT_FILE_LOADED) {
      m_loaded = true;
    } else if (event->event_id == MPV_EVENT_END_FILE && m_open) {
      const auto& end = *static_cast<mpv_event_end_file*>(event->data);
      if (end.reason == MPV_END_FILE_REASON_ERROR) {
        Fail(end.error);
      } else if (!m_loaded) {
        Fail(MPV_ERROR_LOADING_FAILED);
      } else {
        m_open = false;  // played to its end
      }
    }
  }
}

void MpvMusicBackend::SetVolume(int percent) {
  if (!m_handle) return;
  // Clamped to 0..100: 150 gives 100, and -5 gives 0.
  double volume = percent < 0 ? 0 : percent > 100 ? 100 : percent;
  Mpv()->set_property(m_handle, "volume", MPV_FORMAT_DOUBLE, &volume);
}

void MpvMusicBackend::Play() {
  if (m_handle) Mpv()->set_property_string(m_handle, "pause", "no");
}

bool MpvMusicBackend::IsActive() {
  if (!m_open) return false;
  ReadEvents(0);
  return m_open;
}

void MpvMusicBackend::EchoOn() {
  if (!m_handle || m_echo) return;
  const char* command[] = {"af", "add", kEchoFilter, nullptr};
  // m_echo is set only when mpv accepted the filter, so EchoOff removes only a filter that was
  // added.
  if (Mpv()->command(m_handle, command) >= 0) m_echo = true;
}

void MpvMusicBackend::EchoOff() {
  if (!m_handle || !m_echo) return;
  const char* command[] = {"af", "remove", kEchoLabel, nullptr};
  Mpv()->command(m_handle, command);
  m_echo = false;
}

void MpvMusicBackend::StopAndFree() {
  if (!m_handle) return;
  const char* command[] = {"stop", nullptr};
  Mpv()->command(m_handle, command);
  m_open = false;
  m_loaded = false;
  // The stopped track's end is read now, so that it is not taken for the next one's.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
  while (std::chrono::steady_clock::now() < deadline) {
    mpv_event* event = Mpv()->wait_event(m_handle, 0.05);
    // Waits in 50 ms steps, for at most a second, until the end or idle event arrives.
    if (event->event_id == MPV_EVENT_END_FILE || event->event_id == MPV_EVENT_IDLE) break;
  }
}

std::string MpvMusicBackend::ErrorText() const { return MpvErrorText(m_errorCode); }

}  // namespace duvelin
