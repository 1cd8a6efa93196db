// libmpv, opened when the first sound is about to play rather than when the program starts:
// libmpv brings the whole of FFmpeg and its codecs with it, well over a hundred libraries that
// would otherwise be loaded, relocated and searched on every symbol look-up of the start-up.
// Its functions are reached through this table; Mpv() is empty when libmpv cannot be opened.
#pragma once

#include <mpv/client.h>
#include <mpv/stream_cb.h>

#include <string>

namespace duvelin {

struct MpvLibrary {
  decltype(&::mpv_create) create;
  decltype(&::mpv_initialize) initialize;
  decltype(&::mpv_terminate_destroy) terminate_destroy;
  decltype(&::mpv_set_option_string) set_option_string;
  decltype(&::mpv_set_property) set_property;
  decltype(&::mpv_set_property_string) set_property_string;
  decltype(&::mpv_command) command;
  decltype(&::mpv_command_ret) command_ret;
  decltype(&::mpv_free_node_contents) free_node_contents;
  decltype(&::mpv_wait_event) wait_event;
  decltype(&::mpv_error_string) error_string;
  decltype(&::mpv_set_wakeup_callback) set_wakeup_callback;
  decltype(&::mpv_stream_cb_add_ro) stream_cb_add_ro;
};

// The table, opened on the first call (from any thread); null when libmpv is missing.
const MpvLibrary* Mpv();

// A started libmpv instance for sound alone: no video, no terminal, no configuration files or
// scripts, idle between tracks; `audioOutput` and `audioDevice` are mpv's "ao" and
// "audio-device" (empty for mpv's defaults). Null when libmpv is missing or will not start;
// `error` then holds mpv's code when it has one.
mpv_handle* MakeSoundOnlyMpv(const std::string& audioOutput, const std::string& audioDevice, int* error = nullptr);

// mpv's words for an error code, or a plain text when libmpv is missing.
const char* MpvErrorText(int code);

}  // namespace duvelin
