// A MusicBackend for tests that plays nothing: a track file holds its length in milliseconds
// (or "bad", which will not open), and the track is active for that long after Play. Calls
// worth checking go to an optional log.
#pragma once

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "music/music_backend.h"

namespace duvelin::testing {

class ScriptedMusicBackend final : public MusicBackend {
 public:
  struct Log {
    void Add(std::string call) {
      std::lock_guard lock(mutex);
      calls.push_back(std::move(call));
    }
    std::vector<std::string> Calls() {
      std::lock_guard lock(mutex);
      return calls;
    }
    std::mutex mutex;
    std::vector<std::string> calls;
  };

  explicit ScriptedMusicBackend(Log* log = nullptr) : m_log(log) {}
  ~ScriptedMusicBackend() override { Note("free"); }

  bool Init() override { return true; }
  bool Open(const std::filesystem::path& file) override {
    std::string text;
    if (!(std::ifstream(file) >> text) || text == "bad") return false;
    m_lengthMs = std::atoi(text.c_str());
    Note("open " + file.filename().string());
    return true;
  }
  void SetVolume(int percent) override { Note("volume " + std::to_string(percent)); }
  void Play() override {
    m_started = std::chrono::steady_clock::now();
    m_playing = true;
  }
  bool IsActive() override {
    return m_playing && std::chrono::steady_clock::now() - m_started < std::chrono::milliseconds(m_lengthMs);
  }
  void EchoOn() override { Note("echo on"); }
  void EchoOff() override { Note("echo off"); }
  void StopAndFree() override { m_playing = false; }
  int ErrorCode() const override { return -13; }
  std::string ErrorText() const override { return "loading failed"; }

 private:
  void Note(std::string call) {
    if (m_log) m_log->Add(std::move(call));
  }

  Log* m_log;
  int m_lengthMs = 0;
  bool m_playing = false;
  std::chrono::steady_clock::time_point m_started;
};

}  // namespace duvelin::testing
