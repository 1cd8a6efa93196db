// The answer history as the windows share it: opened on its first use (never at start), once.
// A file that had to be set aside, or a history that cannot be opened or written, is told to
// the learner once through `tell` and learning goes on without it.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "battle/answer_history.h"

namespace duvelin {

class AnswerHistoryStore {
 public:
  AnswerHistoryStore(std::filesystem::path file, std::function<void(const std::string&)> tell)
      : m_file(std::move(file)), m_tell(std::move(tell)) {}

  // The history, opened now on first use; null when it cannot be opened.
  AnswerHistory* Get();
  // Records an answer; a failure is told once and otherwise ignored.
  void Record(const AnswerRecord& answer);
  const std::filesystem::path& File() const { return m_file; }

 private:
  void TellOnce(const std::string& message);

  std::filesystem::path m_file;
  std::function<void(const std::string&)> m_tell;
  std::unique_ptr<AnswerHistory> m_history;
  bool m_tried = false;
  bool m_told = false;
};

}  // namespace duvelin
