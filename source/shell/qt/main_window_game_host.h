// What the game's commands ask of the program, answered by the main window's parts: the main
// window's activity, the settings window, the two voices (English through the battle window's
// read-aloud service, Chinese through the trainer), the partner list of the game band, and a
// wait that keeps Qt's events flowing. Saving comes with the save window; until then the save
// requests do nothing.
#pragma once

#include <QPointer>

#include "script/game_host.h"

class QComboBox;
class QDialog;
class QWidget;

namespace duvelin {

class WindowReadingVoices;

class MainWindowGameHost final : public GameHost {
 public:
  MainWindowGameHost(QWidget& mainWindow, WindowReadingVoices& voices, QComboBox& partners)
      : m_mainWindow(mainWindow), m_voices(voices), m_partners(partners) {}

  void SetSettingsWindow(QDialog* window) { m_settingsWindow = window; }

  bool MainWindowActive() override;
  void ShowSettings(int32_t page) override;
  bool ReadAloudAvailable() override;
  void SpeakEnglish(std::string_view gbkText) override;
  void SpeakChinese(std::string_view gbkText) override;
  void SelectPartner(std::string_view gbkName) override;
  void ClearPartners() override;
  void PumpEvents(uint32_t milliseconds) override;

 private:
  QWidget& m_mainWindow;
  WindowReadingVoices& m_voices;
  QComboBox& m_partners;
  QPointer<QDialog> m_settingsWindow;
};

}  // namespace duvelin
