/*
 * Writes optional diagnostic lines to stderr, deciding once per process from the environment
 * whether to write anything at all.
 */
#include "common/trace.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace duvelin {

bool TraceEnabled() {
  static const bool enabled = std::getenv("DUVELIN_TRACE") != nullptr;
  return enabled;
}

void Trace(std::string_view line) {
  if (!TraceEnabled()) return;
  // The whole line is built first so that it reaches stderr in a single fwrite call.
  std::string text = "duvelin: ";
  text.append(line);
  text.push_back('\n');
  std::fwrite(text.data(), 1, text.size(), stderr);
}

}  // namespace duvelin
