/*
 * Decides whether the browser is forced to render in software. The inputs are two environment
 * variables and whether this user can open any render node under the given folder for reading and
 * writing.
 */
#include "script/browser/browser_composition.h"

#include <unistd.h>

#include <cstdlib>
#include <system_error>

namespace duvelin {
namespace {

std::optional<std::string> Environment(const char* name) {
  const char* value = std::getenv(name);
  if (!value) return std::nullopt;
  return std::string(value);
}

// Mesa's own switch counts as on for any value but an empty one, "0" and "false".
bool SwitchedOn(const std::optional<std::string>& value) {
  return value && !value->empty() && *value != "0" && *value != "false";
}

}  // namespace

BrowserComposition ChooseBrowserComposition(const CompositionFacts& facts) {
  // A non-empty QT_QUICK_BACKEND takes precedence, even over a forced software GL.
  if (facts.quickBackend && !facts.quickBackend->empty()) return BrowserComposition::LeftToQt;
  if (SwitchedOn(facts.forcedSoftwareGl) || !facts.renderNodeUsable) return BrowserComposition::Software;
  return BrowserComposition::LeftToQt;
}

CompositionFacts ReadCompositionFacts(const std::filesystem::path& renderNodes) {
  CompositionFacts facts;
  facts.quickBackend = Environment("QT_QUICK_BACKEND");
  facts.forcedSoftwareGl = Environment("LIBGL_ALWAYS_SOFTWARE");
  std::error_code error;
  // A directory error ends the scan and leaves renderNodeUsable false, which leads to the software
  // path.
  for (std::filesystem::directory_iterator entry(renderNodes, error), end; !error && entry != end;
       entry.increment(error)) {
    const std::string name = entry->path().filename().string();
    if (name.rfind("renderD", 0) == 0 && access(entry->path().c_str(), R_OK | W_OK) == 0) {
      facts.renderNodeUsable = true;
      break;
    }
  }
  return facts;
}

}  // namespace duvelin
