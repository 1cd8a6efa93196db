// Qt's own texts in Chinese: the standard buttons (是, 否, 确定, 取消), the file and input
// dialogs and the context menus of text fields, from the translations Debian ships with Qt
// (qt6-translations-l10n). Without them installed Qt keeps its English texts.
#pragma once

class QCoreApplication;

namespace duvelin {

// Installs the simplified Chinese translations of Qt into the application; false when they
// are not there.
bool InstallChineseTranslations(QCoreApplication& application);

}  // namespace duvelin
