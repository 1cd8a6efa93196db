// The browser band is drawn in software where OpenGL would only be emulated (no graphics card
// this user may open, or Mesa told to draw in software); a QT_QUICK_BACKEND of the user's own
// always wins; the render nodes are found by name and the other device files do not count.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "script/browser/browser_composition.h"
#include "support/temp_folder.h"

namespace duvelin {
namespace {

using testing::TempFolder;

// Each row gives ChooseBrowserComposition one set of facts. Any QT_QUICK_BACKEND that is set and
// not empty wins, even "software" with LIBGL_ALWAYS_SOFTWARE=1, and gives LeftToQt. An empty
// backend counts as unset: the last row, with no render node, falls to Software like the unset
// one. Forced software GL counts only as "1" or "true"; "0", "false" and "" leave the choice to
// the render node.
TEST(BrowserComposition, SoftwareWhereOpenGlWouldBeEmulated) {
  struct Case {
    std::optional<std::string> quickBackend;
    std::optional<std::string> forcedSoftwareGl;
    bool renderNode;
    BrowserComposition expected;
  };
  const Case cases[] = {
      {std::nullopt, std::nullopt, true, BrowserComposition::LeftToQt},
      {std::nullopt, std::nullopt, false, BrowserComposition::Software},
      {std::nullopt, "1", true, BrowserComposition::Software},
      {std::nullopt, "true", true, BrowserComposition::Software},
      {std::nullopt, "0", true, BrowserComposition::LeftToQt},
      {std::nullopt, "false", true, BrowserComposition::LeftToQt},
      {std::nullopt, "", true, BrowserComposition::LeftToQt},
      {"rhi", std::nullopt, false, BrowserComposition::LeftToQt},
      {"software", "1", true, BrowserComposition::LeftToQt},
      {"", std::nullopt, false, BrowserComposition::Software},
  };
  for (const Case& c : cases) {
    // The braces fill the fields in declaration order: backend, forced software GL, then whether a
    // render node is usable.
    const CompositionFacts facts{c.quickBackend, c.forcedSoftwareGl, c.renderNode};
    // Absent values print as "(unset)", so a failing row can be told apart from one holding an
    // empty string.
    EXPECT_EQ(ChooseBrowserComposition(facts), c.expected)
        << c.quickBackend.value_or("(unset)") << " / " << c.forcedSoftwareGl.value_or("(unset)") << " / "
        << c.renderNode;
  }
}

// Sets or removes one variable for a scope and puts back the earlier value, or removes it again,
// on destruction. A null value means unset. Guards declared in one block are undone in reverse
// order.
class EnvironmentVariable {
 public:
  EnvironmentVariable(const char* name, const char* value) : m_name(name) {
    // The value is copied at once, because the pointer getenv returns may not stay valid after the
    // setenv or unsetenv below.
    if (const char* old = std::getenv(name)) m_old = old;
    value ? setenv(name, value, 1) : unsetenv(name);
  }
  ~EnvironmentVariable() { m_old ? setenv(m_name, m_old->c_str(), 1) : unsetenv(m_name); }

 private:
  // Only the pointer is kept, so the name must outlive the guard; the string literals used here
  // do.
  const char* m_name;
  std::optional<std::string> m_old;
};

// ReadCompositionFacts takes both variables from the process environment and looks for render
// nodes in the folder it is given. card0 and a by-path link whose name ends in "-render" do not
// make a node usable; renderD128, written later, does.
TEST(BrowserComposition, ReadsTheEnvironmentAndTheRenderNodes) {
  TempFolder devices;
  devices.Write("card0", "");
  devices.Write("by-path/pci-0000:00:02.0-render", "");
  {
    EnvironmentVariable backend("QT_QUICK_BACKEND", nullptr);
    EnvironmentVariable software("LIBGL_ALWAYS_SOFTWARE", "1");
    const CompositionFacts facts = ReadCompositionFacts(devices.path());
    EXPECT_FALSE(facts.quickBackend);
    EXPECT_EQ(facts.forcedSoftwareGl, "1");
    EXPECT_FALSE(facts.renderNodeUsable) << "a card without a render node";
  }
  devices.Write("renderD128", "");
  {
    EnvironmentVariable backend("QT_QUICK_BACKEND", "software");
    EnvironmentVariable software("LIBGL_ALWAYS_SOFTWARE", nullptr);
    const CompositionFacts facts = ReadCompositionFacts(devices.path());
    EXPECT_EQ(facts.quickBackend, "software");
    EXPECT_FALSE(facts.forcedSoftwareGl);
    EXPECT_TRUE(facts.renderNodeUsable);
  }
  // A folder that does not exist gives no usable render node instead of an error.
  EXPECT_FALSE(ReadCompositionFacts(devices.path() / "missing").renderNodeUsable);
}

}  // namespace
}  // namespace duvelin
