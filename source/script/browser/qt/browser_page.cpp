#include "script/browser/qt/browser_page.h"

#include <QWebEngineSettings>

#include "common/qt/qt_text.h"
#include "common/trace.h"
#include "script/browser/browser_addresses.h"
#include "script/browser/browser_events.h"
#include "script/browser/link_interceptor.h"
#include "script/browser/load_policy.h"

namespace duvelin {

BrowserPage::BrowserPage(QObject* parent) : QWebEnginePage(parent) {
  // Pages never reach local files, whatever their scheme, and scripts do not raise windows.
  QWebEngineSettings* page = settings();
  page->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
  page->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
  page->setAttribute(QWebEngineSettings::AllowWindowActivationFromJavaScript, false);
  page->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, false);
}

bool BrowserPage::IsOwnPage(const QUrl& page) {
  const QString scheme = page.scheme();
  return page.isEmpty() || scheme == QLatin1String(kBrowserScheme) || scheme == QLatin1String("about");
}

bool BrowserPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) {
  const std::string address = ToUtf8(url.toString(QUrl::FullyEncoded));
  if (!MayNavigateTo(address)) {
    // file:, a desktop's own schemes and the like: the page stays where it is.
    Trace("browser: navigation refused: " + address);
    return false;
  }
  const BrowserFrame source = isMainFrame ? BrowserFrame::Band : BrowserFrame::Inner;
  // A server's redirect goes on with a navigation already reported.
  if (m_events && type != NavigationTypeRedirect) m_events->WebBrowser1BeforeNavigate2(source);
  const bool accepted = Intercept(url, type, isMainFrame);
  if (accepted && m_events) {
    // The band's own arrival is its urlChanged signal; a frame has none.
    if (isMainFrame)
      m_events->BandLeavesPage();
    else
      m_events->WebBrowser1NavigateComplete2(source, address);
  }
  return accepted;
}

bool BrowserPage::Intercept(const QUrl& url, NavigationType type, bool isMainFrame) {
  // A frame inside the page (an advertisement's, say) may load whatever it likes: only the
  // page's own navigations can be commands.
  if (!m_interceptor || !isMainFrame) return true;
  switch (type) {
    case NavigationTypeTyped:
    case NavigationTypeReload:
    case NavigationTypeBackForward:
    case NavigationTypeRedirect:
      return true;
    default:
      break;
  }
  const QUrl page = this->url();
  if (!IsOwnPage(page)) return true;
  const LinkDecision decision = m_interceptor->BeforeNavigate(ToUtf8(url.toString(QUrl::FullyEncoded)),
                                                              ToUtf8(page.toString(QUrl::FullyEncoded)));
  return !decision.cancel;
}

}  // namespace duvelin
