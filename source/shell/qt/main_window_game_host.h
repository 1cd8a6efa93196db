// What the game's commands ask of the program, answered by the main window's parts: the main
// window's activity, the settings window, the two voices (English through the battle window's
// read-aloud service, Chinese through the trainer), the partner list of the game band, and a
// wait that keeps Qt's events flowing, and a line for the game's chat (rewards and levels). Saving comes with the save window; until then the save
// requests do nothing.
#pragma once

#include <functional>

#include <QPointer>
#include <QString>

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
  // Where game_chat's lines are shown (rewards, a new level); without it they are dropped.
  void SetChatLine(std::function<void(const QString&)> show) { m_showChat = std::move(show); }
  void Chat(std::string_view gbkText) override;
  // The save window and a save at once (the game band's).
  void SetSaving(std::function<void()> openWindow, std::function<void()> saveNow) {
    m_openSaveWindow = std::move(openWindow);
    m_saveNow = std::move(saveNow);
  }
  void OpenSaveWindow() override {
    if (m_openSaveWindow) m_openSaveWindow();
  }
  void SaveNow() override {
    if (m_saveNow) m_saveNow();
  }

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
  std::function<void()> m_openSaveWindow, m_saveNow;
  std::function<void(const QString&)> m_showChat;
};

}  // namespace duvelin
