/*
 * Loads libmpv at run time into one table of its entry points and starts sound-only instances from
 * it. Mpv() opens the library on its first call and keeps the result, null included, for the rest
 * of the run; MakeSoundOnlyMpv and MpvErrorText both go through it, so either may be the call that
 * first loads libmpv.
 */
#include "common/mpv_library.h"

#include <clocale>

#include "common/shared_library.h"

namespace duvelin {
namespace {

const MpvLibrary* Open() {
  // Its own symbols stay local to it: nothing of FFmpeg joins the program's look-ups.
  void* library = OpenSharedLibrary({"libmpv.so.2", "libmpv.so"});
  if (!library) return nullptr;
  // Static, so the pointer handed out stays valid for the whole run.
  static MpvLibrary table;
  // Every function must be found; a single missing symbol makes the whole library count as absent.
  const bool found = FindFunction(library, "mpv_create", table.create) &&
                     FindFunction(library, "mpv_initialize", table.initialize) &&
                     FindFunction(library, "mpv_terminate_destroy", table.terminate_destroy) &&
                     FindFunction(library, "mpv_set_option_string", table.set_option_string) &&
                     FindFunction(library, "mpv_set_property", table.set_property) &&
                     FindFunction(library, "mpv_set_property_string", table.set_property_string) &&
                     FindFunction(library, "mpv_command", table.command) &&
                     FindFunction(library, "mpv_command_ret", table.command_ret) &&
                     FindFunction(library, "mpv_free_node_contents", table.free_node_contents) &&
                     FindFunction(library, "mpv_wait_event", table.wait_event) &&
                     FindFunction(library, "mpv_error_string", table.error_string) &&
                     FindFunction(library, "mpv_set_wakeup_callback", table.set_wakeup_callback) &&
                     FindFunction(library, "mpv_stream_cb_add_ro", table.stream_cb_add_ro);
  return found ? &table : nullptr;
}

}  // namespace

const MpvLibrary* Mpv() {
  // A function-local static is initialised once even when threads race, so Open runs once and a
  // failure is not retried.
  static const MpvLibrary* library = Open();
  return library;
}

mpv_handle* MakeSoundOnlyMpv(const std::string& audioOutput, const std::string& audioDevice, int* error) {
  // libmpv refuses to start unless numbers are formatted the C way; Qt sets the user's locale.
  std::setlocale(LC_NUMERIC, "C");
  const MpvLibrary* mpv = Mpv();
  mpv_handle* handle = mpv ? mpv->create() : nullptr;
  if (!handle) return nullptr;
  if (!audioOutput.empty()) mpv->set_option_string(handle, "ao", audioOutput.c_str());
  if (!audioDevice.empty()) mpv->set_option_string(handle, "audio-device", audioDevice.c_str());
  // Options are set before initialize, which reads them; each of these is turned off with "no".
  for (const char* name : {"vid", "audio-display", "terminal", "config", "load-scripts", "ytdl", "osc",
                           "input-default-bindings", "resume-playback"})
    mpv->set_option_string(handle, name, "no");
  // Idle keeps the instance running with nothing loaded, ready for the next file.
  mpv->set_option_string(handle, "idle", "yes");
  mpv->set_option_string(handle, "audio-client-name", "duvelin");
  if (const int status = mpv->initialize(handle); status < 0) {
    if (error) *error = status;
    // A handle that failed to initialise is destroyed here, so the caller gets either a started
    // handle or null.
    mpv->terminate_destroy(handle);
    return nullptr;
  }
  return handle;
}

const char* MpvErrorText(int code) {
  const MpvLibrary* mpv = Mpv();
  return mpv ? mpv->error_string(code) : "libmpv is not installed";
}

}  // namespace duvelin
