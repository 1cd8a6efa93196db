/*
 * SpeechReading reads a word, a sentence, a paragraph or the whole shown text through the reading
 * voices, and picks English or Chinese speech from the first byte of the text. m_reading says
 * whether reading is under way: every path that speaks sets it, and SetReading refreshes the
 * view's read-all caption with it. ReadAllOrStop toggles it, and EndOfReading clears it and
 * collapses any highlight. The highlight is the document's LastSpan, read after the lookup that
 * found the text.
 */
#include "reader/speech_reading.h"

namespace duvelin {
namespace {

// Only ASCII bytes match; the bytes of a GBK double-byte character are all 0x80 or above, so they
// never count.
bool IsAsciiLetterOrDigit(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }

}  // namespace

SpeechReading::SpeechReading(Tcnen_reader& document, SpeechReadingView& view, ReadingVoices& voices,
                             const GeneralOptions& options)
    : m_document(document), m_view(view), m_voices(voices), m_options(options) {}

// The text is English when its first byte is a space, an apostrophe, an ASCII letter or a digit:
// "'tis" is English, while a GBK text is not, because its lead byte is 0x80 or above. Empty text
// is never English.
bool SpeechReading::IsEnglishText(std::string_view text) {
  if (text.empty()) return false;
  const char first = text.front();
  return first == ' ' || first == '\'' || IsAsciiLetterOrDigit(first);
}

// An empty pick returns before SetReading, so the reading state stays as it was. A word is
// highlighted only when nothing was selected and it begins with a letter, digit or "_" that has a
// word span at the position.
void SpeechReading::ReadWord(std::int32_t position, const std::string& pickedWord, TextSelected selection) {
  if (pickedWord.empty()) return;
  const char first = pickedWord.front();
  bool spanFound = false;
  if (IsAsciiLetterOrDigit(first) || first == '_') spanFound = m_document.WordSpanAt(position).has_value();
  SetReading(true);
  SpeakWithHighlight(pickedWord, selection == TextSelected::No && spanFound);
}

void SpeechReading::ReadSentence(std::int32_t position) {
  SetReading(true);
  const std::string sentence = m_document.SentenceAt(position);
  SpeakWithHighlight(sentence, true);
}

void SpeechReading::ReadParagraph(std::int32_t position) {
  const std::string line = m_document.LocateLine(position).text;
  SetReading(true);
  SpeakWithHighlight(line, true);
}

void SpeechReading::SpeakWithHighlight(const std::string& text, bool highlightWanted) {
  if (highlightWanted && HighlightOn()) {
    const TextSpan span = m_document.LastSpan();
    if (span.length > 0) m_view.SelectSpan(span);
  }
  // With empty text the highlight still happens, but nothing is spoken.
  if (text.empty()) return;
  if (IsEnglishText(text)) {
    // When English read-aloud is off, nothing is spoken, yet the caller has already set reading to
    // true.
    if (m_voices.EnglishReadAloudEnabled()) m_voices.PronounceEnglish(text);
  } else {
    m_voices.SpeakChinese(text);
  }
}

// A second call while reading stops both voices instead of starting again.
void SpeechReading::ReadAllOrStop() {
  if (m_reading) {
    m_voices.StopBothVoices();
    SetReading(false);
    return;
  }
  // The text as shown in the mode's language: a paragraph switched to the other language (F6)
  // is not read by this voice.
  if (m_document.IsChineseShown())
    m_voices.SpeakChinese(m_document.ShownText(Language::Chinese));
  else if (m_voices.EnglishReadAloudEnabled())
    m_voices.PronounceEnglish(m_document.ShownText(Language::English));
  // The flag is set even when English read-aloud is off and nothing was spoken.
  SetReading(true);
}

void SpeechReading::EndOfReading() {
  if (HighlightOn()) m_view.CollapseSelection();
  SetReading(false);
}

void SpeechReading::SetReading(bool reading) {
  m_reading = reading;
  m_view.SetReadAllCaption(Caption());
}

}  // namespace duvelin
