/*
 * Opens URLs through the openExternal hook or the desktop services, and when that fails tells the
 * user where the file is or which address to open.
 */
#include "common/qt/shell_services.h"

#include <QDesktopServices>
#include <QDir>

#include <string>

namespace duvelin {

bool ShellServices::OpenExternalQuietly(const QUrl& url) const {
  return openExternal ? openExternal(url) : QDesktopServices::openUrl(url);
}

bool ShellServices::OpenExternal(const QUrl& url) const {
  if (OpenExternalQuietly(url)) return true;
  // Local files are shown as native paths, other URLs in full, after the message.
  const std::string where = url.isLocalFile() ? QDir::toNativeSeparators(url.toLocalFile()).toStdString()
                                              : url.toString().toStdString();
  prompter.Inform(std::string(url.isLocalFile() ? kNoOpenerForFile : kNoOpenerForPage) + where, "提示");
  return false;
}

}  // namespace duvelin
