// Decodes pictures on a thread of its own ahead of their first use, while the program starts:
// the battle window's pictures are decoded while Qt and the browser engine get ready. Take()
// hands a decoded picture out once (waiting while it is still being decoded); for a file that
// was never asked for it answers nothing and the caller loads the file itself, as it would
// without a preloader. Which files are worth it is the callers' business.
#pragma once

#include <QImage>

#include <filesystem>
#include <future>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

namespace duvelin {

class PicturePreloader {
 public:
  // The one the program shares.
  static PicturePreloader& Shared();

  PicturePreloader() = default;
  ~PicturePreloader();  // waits for decoding under way
  PicturePreloader(const PicturePreloader&) = delete;
  PicturePreloader& operator=(const PicturePreloader&) = delete;

  // Starts decoding these files; files already asked for are not decoded again.
  void Start(std::vector<std::filesystem::path> files);
  // Waits for decoding under way (before the application object goes: decoding uses it).
  void Finish();
  // The decoded picture of `file` (a null image when it could not be read), once; nothing when
  // it was never asked for or has already been taken.
  std::optional<QImage> Take(const std::filesystem::path& file);

 private:
  struct Batch {
    std::vector<std::filesystem::path> files;
    std::future<std::vector<QImage>> pictures;
  };
  std::mutex m_mutex;
  std::vector<Batch> m_batches;
  std::map<std::filesystem::path, QImage> m_decoded;
};

}  // namespace duvelin
