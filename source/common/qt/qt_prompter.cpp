/*
 * Implements the Prompter with Qt's modal dialogs: each call builds or invokes the dialog, parents
 * it through Parent(), converts UTF-8 texts with FromUtf8 and ToUtf8, and maps the outcome back to
 * the Prompter's answers. A file dialog that returns an empty path counts as cancelled.
 */
#include "common/qt/qt_prompter.h"

#include <algorithm>

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QTimer>
#include <QMessageBox>

#include "common/qt/qt_text.h"

namespace duvelin {
namespace {

QMessageBox::Icon ToQtIcon(Prompter::Icon icon) {
  switch (icon) {
    case Prompter::Icon::Information: return QMessageBox::Information;
    case Prompter::Icon::Warning: return QMessageBox::Warning;
    case Prompter::Icon::Error: return QMessageBox::Critical;
    case Prompter::Icon::Question: return QMessageBox::Question;
    // None leaves the switch and ends in NoIcon.
    case Prompter::Icon::None: break;
  }
  return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons ToQtButtons(Prompter::Buttons buttons) {
  switch (buttons) {
    case Prompter::Buttons::Ok: return QMessageBox::Ok;
    case Prompter::Buttons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case Prompter::Buttons::YesNo: return QMessageBox::Yes | QMessageBox::No;
    case Prompter::Buttons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
  }
  return QMessageBox::Ok;
}

// The answer of a box closed without a button: what its escape button would have given.
Prompter::Answer EscapeAnswer(Prompter::Buttons buttons) {
  switch (buttons) {
    case Prompter::Buttons::Ok: return Prompter::Answer::Ok;
    case Prompter::Buttons::YesNo: return Prompter::Answer::No;
    case Prompter::Buttons::OkCancel:
    case Prompter::Buttons::YesNoCancel: return Prompter::Answer::Cancel;
  }
  return Prompter::Answer::Cancel;
}

// Qt's file dialogs give an empty string when the user cancels, so empty becomes nothing.
std::optional<std::string> PathOrNothing(const QString& path) {
  if (path.isEmpty()) return std::nullopt;
  return ToUtf8(path);
}

}  // namespace

QWidget* QtPrompter::Parent() const {
  // The active window first, so the dialog sits over whatever the user is working in;
  // m_fallbackParent is a QPointer, so a fallback that has been deleted gives null and the dialog
  // has no parent.
  if (QWidget* active = QApplication::activeWindow()) return active;
  return m_fallbackParent.data();
}

Prompter::Answer QtPrompter::ShowMessage(std::string_view text, std::string_view caption, Buttons buttons,
                                         Icon icon) {
  QMessageBox box(ToQtIcon(icon), FromUtf8(caption), FromUtf8(text), ToQtButtons(buttons), Parent());
  // The value from exec() is the standard button pressed; anything else falls to EscapeAnswer.
  switch (box.exec()) {
    case QMessageBox::Ok: return Answer::Ok;
    case QMessageBox::Cancel: return Answer::Cancel;
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    default: return EscapeAnswer(buttons);
  }
}

std::optional<std::string> QtPrompter::AskLine(std::string_view caption, std::string_view prompt,
                                               std::string_view initial) {
  QInputDialog dialog(Parent());
  dialog.setWindowTitle(FromUtf8(caption));
  dialog.setLabelText(FromUtf8(prompt));
  dialog.setTextValue(FromUtf8(initial));
  // The cursor waits after the initial text instead of selecting it, so that typing adds to
  // it ("word=" + the explanation) rather than replacing it.
  if (auto* edit = dialog.findChild<QLineEdit*>()) {
    // A long initial text (a word with its dictionary meaning) is shown whole where it fits.
    const int wanted = edit->fontMetrics().horizontalAdvance(FromUtf8(initial)) + 24;
    // The text's width plus 24 pixels of room, capped at 640: a text 700 pixels wide gets a field
    // 640 pixels wide.
    edit->setMinimumWidth(std::clamp(wanted, 0, 640));
    // A zero-length single shot runs once exec() has started the dialog's event loop, after the
    // dialog has set up its text, so the deselection is not undone.
    QTimer::singleShot(0, edit, [edit] {
      edit->deselect();
      // false moves the cursor to the end without marking a selection.
      edit->end(false);
    });
  }
  // Rejecting or closing the dialog gives nothing; accepting an empty line gives an empty string,
  // not nothing.
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return ToUtf8(dialog.textValue());
}

std::optional<std::string> QtPrompter::ChooseOpenFile(std::string_view caption, std::string_view filter) {
  return PathOrNothing(QFileDialog::getOpenFileName(Parent(), FromUtf8(caption), QString(), FromUtf8(filter)));
}

std::vector<std::string> QtPrompter::ChooseOpenFiles(std::string_view caption, std::string_view filter) {
  std::vector<std::string> files;
  // An empty list from the dialog means cancel and is passed on as it is.
  for (const QString& file : QFileDialog::getOpenFileNames(Parent(), FromUtf8(caption), QString(), FromUtf8(filter)))
    files.push_back(ToUtf8(file));
  return files;
}

std::optional<std::string> QtPrompter::ChooseSaveFile(std::string_view caption, std::string_view filter,
                                                       std::string_view proposedName) {
  // The proposed name is passed as the dialog's starting directory argument, which Qt also reads
  // as a file name to fill in.
  return PathOrNothing(
      QFileDialog::getSaveFileName(Parent(), FromUtf8(caption), FromUtf8(proposedName), FromUtf8(filter)));
}

std::optional<std::string> QtPrompter::ChooseFolder(std::string_view caption) {
  // The chosen folder comes back as a path in the folder dialog's own separators, converted to
  // UTF-8.
  return PathOrNothing(QFileDialog::getExistingDirectory(Parent(), FromUtf8(caption)));
}

}  // namespace duvelin
