/*
 * Lists the saves from both places in a dialog and hands each button's choice to the save
 * procedure's functions. Refresh rebuilds m_saves and the list rows together, so a row's index is
 * its entry's index, and Selected relies on that. Save, Load and Delete all act on that selection,
 * read the password fields as GBK and clear them on success. The protected box only enables the
 * password fields; the procedure decides whether a save needs them.
 */
#include "shell/qt/save_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/qt/font_substitutions.h"
#include "common/gbk_text.h"
#include "common/qt/qt_text.h"

namespace duvelin {
namespace {

QString TimeText(std::filesystem::file_time_type time) {
  // The file time is converted to system time, then to whole seconds since the epoch, and shown in
  // local time.
  const auto system = std::chrono::file_clock::to_sys(time);
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(system.time_since_epoch()).count();
  return QDateTime::fromSecsSinceEpoch(seconds).toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

// The title part of a save folder's name: without its time digits and its protection text.
QString TitleOf(const std::string& name) {
  // The name is cut at the first '!' (kept whole when there is none) and its trailing digits are
  // dropped, so "chapter12345!abc" gives "chapter". A name of digits only, which would leave
  // nothing, is shown whole.
  std::string title = name.substr(0, name.find('!'));
  while (!title.empty() && title.back() >= '0' && title.back() <= '9') title.pop_back();
  return QString::fromStdString(title.empty() ? name : title);
}

}  // namespace

TForm_save::TForm_save(SaveServices& services, std::function<void()> loaded,
                       std::function<void(const std::filesystem::path&)> openFolder, QWidget* parent)
    : QDialog(parent), m_services(services), m_loaded(std::move(loaded)), m_openFolder(std::move(openFolder)) {
  setObjectName(QStringLiteral("TForm_save"));
  setWindowTitle(FromUtf8(kSaveWindowCaption));
  setFont(WindowFont());
  resize(560, 380);

  m_list = new QListWidget(this);
  m_list->setObjectName(QStringLiteral("SaveList"));
  auto* buttons = new QVBoxLayout;
  // The captions' order matches ButtonIndex, which the connections below use to index m_buttons.
  // No button is auto-default, so Enter in a password field presses none of them.
  for (const char* caption : {"保存进度", "用存储卡保存进度", "读取进度", "删除", "关闭", "打开目录"}) {
    auto* button = new QPushButton(FromUtf8(caption), this);
    button->setAutoDefault(false);
    buttons->addWidget(button);
    m_buttons.push_back(button);
  }
  buttons->addStretch();
  m_protected = new QCheckBox(FromUtf8("加密存档"), this);
  m_password = new QLineEdit(this);
  m_repeat = new QLineEdit(this);
  for (QLineEdit* field : {m_password, m_repeat}) {
    field->setEchoMode(QLineEdit::Password);
    field->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
    field->setEnabled(false);
  }
  auto* passwords = new QGridLayout;
  passwords->addWidget(m_protected, 0, 0, 1, 2);
  passwords->addWidget(new QLabel(FromUtf8("输入密码："), this), 1, 0);
  passwords->addWidget(m_password, 1, 1);
  passwords->addWidget(new QLabel(FromUtf8("重复密码："), this), 2, 0);
  passwords->addWidget(m_repeat, 2, 1);
  buttons->addLayout(passwords);
  auto* layout = new QHBoxLayout(this);
  layout->addWidget(m_list, 1);
  layout->addLayout(buttons);

  connect(m_protected, &QCheckBox::toggled, this, [this](bool on) {
    m_password->setEnabled(on);
    m_repeat->setEnabled(on);
  });
  connect(m_buttons[kSave], &QPushButton::clicked, this, [this] { Save(false); });
  connect(m_buttons[kMemoryCard], &QPushButton::clicked, this, [this] { Save(true); });
  connect(m_buttons[kLoad], &QPushButton::clicked, this, [this] { Load(); });
  connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { Load(); });
  connect(m_buttons[kDelete], &QPushButton::clicked, this, [this] { Delete(); });
  connect(m_buttons[kClose], &QPushButton::clicked, this, &QDialog::reject);
  // Opens the selected save's folder, or the save folder when nothing is selected.
  connect(m_buttons[kOpenFolder], &QPushButton::clicked, this, [this] {
    const auto selected = Selected();
    if (m_openFolder) m_openFolder(selected ? *selected : m_services.folder.Resolve("save"));
  });
  Refresh();
}

void TForm_save::Refresh() {
  m_saves = ListSaves(SavePlaces(m_services));
  m_list->clear();
  for (const SaveEntry& save : m_saves) {
    const QString text = TitleOf(save.name) + QStringLiteral("    ") + TimeText(save.time) +
                         (save.protectedSave ? FromUtf8("    〔加密〕") : QString());
    auto* item = new QListWidgetItem(text, m_list);
    item->setToolTip(QString::fromStdString(save.folder.string()));
  }
}

std::optional<std::filesystem::path> TForm_save::Selected() const {
  const int row = m_list->currentRow();
  // A current row whose item is not selected counts as no selection; an empty list gives row -1.
  if (row < 0 || static_cast<size_t>(row) >= m_saves.size() || !m_list->currentItem()->isSelected()) return std::nullopt;
  return m_saves[static_cast<size_t>(row)].folder;
}

void TForm_save::Save(bool memoryCard) {
  SaveRequest request;
  request.memoryCard = memoryCard;
  request.target = Selected();
  request.protectedSave = m_protected->isChecked();
  request.password = Utf8ToGbk(ToUtf8(m_password->text()));
  request.repeat = Utf8ToGbk(ToUtf8(m_repeat->text()));
  // The window is disabled and the wait cursor shown while SaveGame runs, so no second request can
  // start. On any other outcome the window stays open with the fields as typed.
  setEnabled(false);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const SaveOutcome outcome = SaveGame(request, m_services);
  QApplication::restoreOverrideCursor();
  setEnabled(true);
  if (outcome != SaveOutcome::Saved) return;
  m_password->clear();
  m_repeat->clear();
  accept();
}

void TForm_save::Load() {
  const auto selected = Selected();
  if (!selected) return;
  const std::string password = Utf8ToGbk(ToUtf8(m_password->text()));
  // The callback ticks the protected box, which enables the password fields, when the procedure
  // calls it. On failure the dialog stays open.
  if (LoadGame(*selected, password, m_services, [this] { m_protected->setChecked(true); }) != LoadOutcome::Loaded) return;
  m_password->clear();
  m_repeat->clear();
  // The dialog is accepted before the loaded callback runs, so the scene is shown after the window
  // is hidden.
  accept();
  if (m_loaded) m_loaded();
}

void TForm_save::Delete() {
  const auto selected = Selected();
  if (!selected) return;
  if (!m_services.prompter.AskYesNo("是否删除档案：" + selected->filename().string() + " ？", "询问")) return;
  // Confirmation comes before the password check. A missing password ticks the box so the fields
  // can be filled, and pressing Delete again retries.
  if (PasswordCheck check = CheckSavePassword(*selected, Utf8ToGbk(ToUtf8(m_password->text())));
      check != PasswordCheck::Passed) {
    m_services.prompter.ShowMessage(check == PasswordCheck::Wrong ? "密码错误。" : "该档案被加密，请输入密码。",
                                    check == PasswordCheck::Wrong ? "密码错误" : "输入密码", Prompter::Buttons::Ok,
                                    Prompter::Icon::None);
    if (check == PasswordCheck::NoPasswordGiven) m_protected->setChecked(true);
    return;
  }
  if (Status deleted = DeleteSave(*selected); !deleted)
    m_services.prompter.ShowError("删除存档失败。\n" + deleted.message(), "删除");
  // The list is reread even after a failed delete.
  Refresh();
}

}  // namespace duvelin
