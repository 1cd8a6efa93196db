/*
 * Loads Qt's own simplified Chinese catalogues from Qt's translations folder and installs each one
 * that loads; the result is true when at least one was installed.
 */
#include "common/qt/chinese_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace duvelin {

bool InstallChineseTranslations(QCoreApplication& application) {
  const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  bool installed = false;
  for (const char* catalogue : {"qtbase_zh_CN", "qtwebengine_zh_CN"}) {
    // Parented to the application, which keeps an installed translator; one that fails is deleted
    // at once.
    auto* translator = new QTranslator(&application);
    if (translator->load(QString::fromLatin1(catalogue), folder) && QCoreApplication::installTranslator(translator)) {
      installed = true;
    } else {
      delete translator;
    }
  }
  return installed;
}

}  // namespace duvelin
