/*
 * Answers each request of the program's scheme. A memory-page number is looked up among the pages
 * kept in memory. A user-picture address is served from the file its list entry names. Any other
 * address is mapped to a data path inside the program folder, checked against the served
 * extensions and read whole. Each answer is copied into a buffer owned by the job, with a content
 * type taken from the extension.
 */
#include "script/browser/qt/local_scheme_handler.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>

#include <filesystem>

#include "common/file_io.h"
#include "common/gbk_text.h"
#include "common/program_folder.h"
#include "common/qt/qt_text.h"
#include "common/trace.h"
#include "script/browser/browser_addresses.h"
#include "script/browser/load_policy.h"

namespace duvelin {
namespace {

// 64 MiB, the largest picture file read from outside the program folder.
constexpr size_t kMaxUserPictureBytes = size_t{64} << 20;  // a photograph, not a disk

// A ninth page drops the oldest, and any address of a dropped page then answers UrlNotFound.
constexpr size_t kKeptMemoryPages = 8;

std::string LowerExtension(const std::string& fileName) {
  const size_t dot = fileName.rfind('.');
  if (dot == std::string::npos) return {};
  std::string extension = fileName.substr(dot + 1);
  for (char& c : extension)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return extension;
}

// The buffer is parented to the job, so it is freed along with it.
void Reply(QWebEngineUrlRequestJob* job, const QByteArray& contentType, std::string bytes) {
  auto* buffer = new QBuffer(job);
  buffer->setData(QByteArray::fromStdString(bytes));
  buffer->open(QIODevice::ReadOnly);
  job->reply(contentType, buffer);
}

}  // namespace

void LocalSchemeHandler::RegisterScheme() {
  // WebEngine shares its OpenGL context with the widgets; Qt wants to know before start.
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QWebEngineUrlScheme scheme(kBrowserScheme);
  scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
  // No local-access flags: a page of ours loads what this handler serves and the web, like any
  // web page, and can never read file: addresses or other local schemes.
  scheme.setFlags({});
  QWebEngineUrlScheme::registerScheme(scheme);
}

LocalSchemeHandler& LocalSchemeHandler::Instance() {
  static LocalSchemeHandler* instance = nullptr;
  if (!instance) {
    QWebEngineProfile* profile = QWebEngineProfile::defaultProfile();
    // Owned by the profile, so that it lives exactly as long as the pages it serves.
    instance = new LocalSchemeHandler(profile);
    profile->installUrlSchemeHandler(kBrowserScheme, instance);
  }
  return *instance;
}

std::string LocalSchemeHandler::AddMemoryPage(std::string gbkHtml) {
  // Pre-increment makes the first number 1, and numbers are not reused after pages are dropped.
  const unsigned number = ++m_nextPage;
  m_memoryPages.emplace_back(number, std::move(gbkHtml));
  while (m_memoryPages.size() > kKeptMemoryPages) m_memoryPages.pop_front();
  return MemoryPageAddress(number);
}

QByteArray LocalSchemeHandler::ContentType(const std::string& fileName, const std::string& bytes) {
  const std::string extension = LowerExtension(fileName);
  // HTML, text and CSS are labelled UTF-8 only when the bytes begin with a UTF-8 byte-order mark,
  // and GBK otherwise.
  const bool utf8 = HasUtf8Bom(bytes);
  if (extension == "htm" || extension == "html")
    return utf8 ? "text/html;charset=utf-8" : "text/html;charset=gbk";
  if (extension == "txt" || extension == "dat" || extension == "ini" || extension == "lrc")
    return utf8 ? "text/plain;charset=utf-8" : "text/plain;charset=gbk";
  if (extension == "css") return utf8 ? "text/css;charset=utf-8" : "text/css;charset=gbk";
  if (extension == "js") return "application/javascript";
  if (extension == "png") return "image/png";
  if (extension == "jpg" || extension == "jpeg") return "image/jpeg";
  if (extension == "gif") return "image/gif";
  if (extension == "bmp") return "image/bmp";
  if (extension == "ico") return "image/x-icon";
  if (extension == "svg") return "image/svg+xml";
  if (extension == "mp3") return "audio/mpeg";
  if (extension == "wav") return "audio/wav";
  if (extension == "swf") return "application/x-shockwave-flash";
  return "application/octet-stream";
}

void LocalSchemeHandler::requestStarted(QWebEngineUrlRequestJob* job) {
  const std::string url = ToUtf8(job->requestUrl().toString(QUrl::FullyEncoded));
  // Memory-page addresses are checked first; a number that is no longer kept fails rather than
  // falling through to the folder.
  if (std::optional<unsigned> number = MemoryPageNumber(url)) {
    for (const auto& [kept, html] : m_memoryPages) {
      if (kept == *number) {
        Reply(job, "text/html;charset=gbk", html);
        return;
      }
    }
    job->fail(QWebEngineUrlRequestJob::UrlNotFound);
    return;
  }
  if (const std::optional<std::filesystem::path> picture = UserPicturePath(url, ProgramFolder::Current())) {
    // A background the player chose: served only while the settings list names it.
    Result<std::string> bytes = ReadRegularFile(*picture, kMaxUserPictureBytes);
    if (!bytes) {
      job->fail(QWebEngineUrlRequestJob::UrlNotFound);
      return;
    }
    Reply(job, ContentType(picture->filename().string(), *bytes), std::move(bytes).value());
    return;
  }
  const std::optional<std::string> dataPath = LocalDataPath(url);
  if (!dataPath) {
    job->fail(QWebEngineUrlRequestJob::UrlNotFound);
    return;
  }
  // The extension test runs on the whole data path before the file is looked up, so a refused kind
  // answers RequestDenied even when the file exists.
  if (!MayServeFile(*dataPath)) {
    Trace("browser: not served (not a page, picture or sound): " + url);
    job->fail(QWebEngineUrlRequestJob::RequestDenied);
    return;
  }
  const std::filesystem::path file = ProgramFolder::Current().Resolve(*dataPath);
  std::error_code error;
  // A folder or missing file answers not found; the error code keeps the check from throwing.
  if (!std::filesystem::is_regular_file(file, error)) {
    job->fail(QWebEngineUrlRequestJob::UrlNotFound);
    return;
  }
  Result<std::string> bytes = ReadWholeFile(file);
  if (!bytes) {
    job->fail(QWebEngineUrlRequestJob::RequestFailed);
    return;
  }
  Reply(job, ContentType(file.filename().string(), *bytes), std::move(bytes).value());
}

}  // namespace duvelin
