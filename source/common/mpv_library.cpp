#include "common/mpv_library.h"

#include <dlfcn.h>

#include <clocale>

namespace duvelin {
namespace {

template <typename Function>
bool Find(void* library, const char* name, Function& function) {
  function = reinterpret_cast<Function>(::dlsym(library, name));
  return function != nullptr;
}

const MpvLibrary* Open() {
  // Its own symbols stay local to it: nothing of FFmpeg joins the program's look-ups.
  void* library = ::dlopen("libmpv.so.2", RTLD_NOW | RTLD_LOCAL);
  if (!library) library = ::dlopen("libmpv.so", RTLD_NOW | RTLD_LOCAL);
  if (!library) return nullptr;
  static MpvLibrary table;
  const bool found = Find(library, "mpv_create", table.create) && Find(library, "mpv_initialize", table.initialize) &&
                     Find(library, "mpv_terminate_destroy", table.terminate_destroy) &&
                     Find(library, "mpv_set_option_string", table.set_option_string) &&
                     Find(library, "mpv_set_property", table.set_property) &&
                     Find(library, "mpv_set_property_string", table.set_property_string) &&
                     Find(library, "mpv_command", table.command) && Find(library, "mpv_command_ret", table.command_ret) &&
                     Find(library, "mpv_free_node_contents", table.free_node_contents) &&
                     Find(library, "mpv_wait_event", table.wait_event) &&
                     Find(library, "mpv_error_string", table.error_string) &&
                     Find(library, "mpv_set_wakeup_callback", table.set_wakeup_callback) &&
                     Find(library, "mpv_stream_cb_add_ro", table.stream_cb_add_ro);
  return found ? &table : nullptr;
}

}  // namespace

const MpvLibrary* Mpv() {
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
  for (const char* name : {"vid", "audio-display", "terminal", "config", "load-scripts", "ytdl", "osc",
                           "input-default-bindings", "resume-playback"})
    mpv->set_option_string(handle, name, "no");
  mpv->set_option_string(handle, "idle", "yes");
  mpv->set_option_string(handle, "audio-client-name", "duvelin");
  if (const int status = mpv->initialize(handle); status < 0) {
    if (error) *error = status;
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
