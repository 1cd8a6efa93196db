/*
 * Opens the answer history on first use and reports trouble to the learner at most once. Get tries
 * Open only on its first call; m_tried stays set even after a failure, so later calls return null
 * at once and Record then does nothing. TellOnce passes only the first message of the store's life
 * to the callback.
 */
#include "battle/answer_history_store.h"

namespace duvelin {

AnswerHistory* AnswerHistoryStore::Get() {
  if (m_tried) return m_history.get();
  m_tried = true;
  std::filesystem::path aside;
  Result<std::unique_ptr<AnswerHistory>> opened = AnswerHistory::Open(m_file, &aside);
  if (!opened) {
    TellOnce(opened.message() + "\n学习照常进行，本次的答题不会记入学习统计。");
    return nullptr;
  }
  m_history = std::move(opened).value();
  if (!aside.empty())
    TellOnce("答题记录文件已损坏，已改名保存为：\n" + aside.filename().string() + "\n新的答题记录从现在开始。");
  return m_history.get();
}

void AnswerHistoryStore::Record(const AnswerRecord& answer) {
  AnswerHistory* history = Get();
  if (!history) return;
  if (Status written = history->Record(answer); !written) TellOnce(written.message());
}

void AnswerHistoryStore::TellOnce(const std::string& message) {
  if (m_told) return;
  m_told = true;
  if (m_tell) m_tell(message);
}

}  // namespace duvelin
