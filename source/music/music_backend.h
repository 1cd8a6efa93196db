// The audio library as the music player calls it, one call per step of its run: set up,
// open a track, volume, play, is it still playing, echo on and off, stop and free the track,
// the last error, release. The player makes one backend per run on its own thread and calls it
// only from there. MpvMusicBackend is the program's; tests use a scripted one.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace duvelin {

class MusicBackend {
 public:
  virtual ~MusicBackend() = default;  // releases the library (stops whatever plays)

  // The library is ready; false ends the player's run at once.
  virtual bool Init() = 0;
  // Opens a track, ready to play but silent; false when it cannot be opened or decoded.
  virtual bool Open(const std::filesystem::path& file) = 0;
  // 0..100, for every track from now on.
  virtual void SetVolume(int percent) = 0;
  virtual void Play() = 0;
  // False once the open track has ended (or none is open).
  virtual bool IsActive() = 0;
  virtual void EchoOn() = 0;
  // Removes the echo EchoOn added; nothing when none was added.
  virtual void EchoOff() = 0;
  virtual void StopAndFree() = 0;
  // The last error: the library's code and its words (UTF-8).
  virtual int ErrorCode() const = 0;
  virtual std::string ErrorText() const = 0;
};

using MusicBackendFactory = std::function<std::unique_ptr<MusicBackend>()>;

}  // namespace duvelin
