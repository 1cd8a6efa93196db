/*
 * Wraps a system tray icon whose activations, while the icon is added, become mouse messages
 * posted to the main window. A process-wide override lets tests fix the answer of
 * SystemTrayAvailable.
 */
#include "shell/qt/tray_icon.h"

namespace duvelin {
namespace {

// Function-local static: empty means Qt is asked, and a value replaces Qt's answer.
std::optional<bool>& AvailabilityOverride() {
  static std::optional<bool> available;
  return available;
}

}  // namespace

bool TrayIcon::SystemTrayAvailable() {
  if (AvailabilityOverride()) return *AvailabilityOverride();
  return QSystemTrayIcon::isSystemTrayAvailable();
}

void TrayIcon::OverrideAvailability(std::optional<bool> available) { AvailabilityOverride() = available; }

TrayIcon::TrayIcon(MessagePoster& poster, QObject* parent)
    : QObject(parent), m_poster(poster), m_icon(new QSystemTrayIcon(this)) {
  connect(m_icon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
    // Activations arriving after Remove are ignored.
    if (!m_added) return;
    if (const intptr_t mouseMessage = MouseMessageFor(reason))
      m_poster.Post(MessageTarget::MainWindow, {MSG_TRAY_NOTIFY, 0, mouseMessage});
  });
}

void TrayIcon::Add(const QIcon& icon, const QString& tip) {
  m_icon->setIcon(icon);
  m_icon->setToolTip(tip);
  m_added = true;
  // Checks Qt's own answer, not the override, so an overridden availability never makes the icon
  // appear.
  if (QSystemTrayIcon::isSystemTrayAvailable()) m_icon->show();
}

void TrayIcon::Remove() {
  m_added = false;
  m_icon->hide();
}

intptr_t TrayIcon::MouseMessageFor(QSystemTrayIcon::ActivationReason reason) {
  switch (reason) {
    case QSystemTrayIcon::Trigger: return TRAY_LEFT_DOWN;
    case QSystemTrayIcon::DoubleClick: return TRAY_LEFT_DOUBLE_CLICK;
    case QSystemTrayIcon::Context: return TRAY_RIGHT_DOWN;
    case QSystemTrayIcon::MiddleClick:
    case QSystemTrayIcon::Unknown: break;
  }
  // Middle clicks and unknown reasons give 0, which the activation handler treats as nothing to
  // post.
  return 0;
}

}  // namespace duvelin
