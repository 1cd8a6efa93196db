/*
 * Decodes batches of pictures on std::async threads and hands each result out once. Start drops
 * files already decoded or queued and sends the rest off as one batch; Take waits for the whole
 * batch that holds the file, moves all of its pictures into m_decoded, then removes and returns
 * the one asked for. One mutex guards both containers, and Finish and the destructor wait on every
 * batch still held.
 */
#include "common/qt/picture_preloader.h"

#include <QString>

#include <algorithm>

namespace duvelin {

PicturePreloader& PicturePreloader::Shared() {
  static PicturePreloader shared;
  return shared;
}

PicturePreloader::~PicturePreloader() { Finish(); }

void PicturePreloader::Finish() {
  const std::lock_guard lock(m_mutex);
  // A future already read by Take has left the list, so only unread batches are waited for.
  for (Batch& batch : m_batches)
    if (batch.pictures.valid()) batch.pictures.wait();
}

void PicturePreloader::Start(std::vector<std::filesystem::path> files) {
  const std::lock_guard lock(m_mutex);
  // Checked under the lock, so one file asked for twice is decoded once.
  std::erase_if(files, [this](const std::filesystem::path& file) {
    if (m_decoded.contains(file)) return true;
    return std::any_of(m_batches.begin(), m_batches.end(), [&file](const Batch& batch) {
      return std::find(batch.files.begin(), batch.files.end(), file) != batch.files.end();
    });
  });
  if (files.empty()) return;
  Batch batch;
  batch.files = files;
  batch.pictures = std::async(std::launch::async, [files = std::move(files)] {
    std::vector<QImage> pictures;
    pictures.reserve(files.size());
    for (const std::filesystem::path& file : files) pictures.emplace_back(QString::fromStdString(file.string()));
    return pictures;
  });
  m_batches.push_back(std::move(batch));
}

std::optional<QImage> PicturePreloader::Take(const std::filesystem::path& file) {
  const std::lock_guard lock(m_mutex);
  for (auto batch = m_batches.begin(); batch != m_batches.end(); ++batch) {
    if (std::find(batch->files.begin(), batch->files.end(), file) == batch->files.end()) continue;
    // get() blocks until the batch's thread ends; the pictures come back in the order of
    // batch->files, which the index loop relies on.
    std::vector<QImage> pictures = batch->pictures.get();
    for (size_t i = 0; i < batch->files.size(); ++i) m_decoded[batch->files[i]] = std::move(pictures[i]);
    m_batches.erase(batch);
    break;
  }
  const auto found = m_decoded.find(file);
  if (found == m_decoded.end()) return std::nullopt;
  QImage picture = std::move(found->second);
  m_decoded.erase(found);
  return picture;
}

}  // namespace duvelin
