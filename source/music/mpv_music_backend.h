// The music player's audio library on libmpv: one mpv instance per player run, no video, the
// track paused while it is opened, mpv's volume for the music volume and the lavfi filter
// "aecho" for the echo. Everything is called from the player's thread, which alone reads
// the instance's events.
#pragma once

#include <string>

#include "music/music_backend.h"

struct mpv_handle;

namespace duvelin {

class MpvMusicBackend final : public MusicBackend {
 public:
  // `audioOutput` is mpv's "ao": empty for its default driver, "null" for none (tests).
  explicit MpvMusicBackend(std::string audioOutput = {});
  ~MpvMusicBackend() override;
  MpvMusicBackend(const MpvMusicBackend&) = delete;
  MpvMusicBackend& operator=(const MpvMusicBackend&) = delete;

  bool Init() override;
  bool Open(const std::filesystem::path& file) override;
  void SetVolume(int percent) override;
  void Play() override;
  bool IsActive() override;
  void EchoOn() override;
  void EchoOff() override;
  void StopAndFree() override;
  int ErrorCode() const override { return m_errorCode; }
  std::string ErrorText() const override;

 private:
  // Reads pending events; waits up to `timeoutSeconds` for the first one.
  void ReadEvents(double timeoutSeconds);
  void Fail(int code);

  std::string m_audioOutput;
  mpv_handle* m_handle = nullptr;
  bool m_open = false;    // a track is loaded and has not ended
  bool m_loaded = false;  // the loading track reported itself loaded
  bool m_echo = false;
  int m_errorCode = 0;
};

}  // namespace duvelin
