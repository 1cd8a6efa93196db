// Speech reading in the reader with a fake view and fake voices: what F2, F5, F4 and read all
// speak and with which voice, the highlight as a selection, its end, and the caption.
#include <gtest/gtest.h>

#include "common/gbk_text.h"
#include "reader/speech_reading.h"

namespace duvelin {
namespace {

// Converts a UTF-8 literal to GBK bytes, so expected Chinese text compares byte for byte with what
// the reader hands to the voices.
std::string Gbk(std::string_view utf8) { return Utf8ToGbk(utf8); }

// Keeps every highlight in order in selections and the latest one in selection.
class FakeView : public SpeechReadingView {
 public:
  void SelectSpan(TextSpan span) override {
    selections.push_back(span);
    selection = span;
  }
  void CollapseSelection() override {
    ++collapses;
    // Only the length is zeroed and the start stays, so tests check an ended highlight through
    // length == 0.
    selection.length = 0;
  }
  void SetReadAllCaption(std::string_view text) override { caption = std::string(text); }

  std::vector<TextSpan> selections;
  TextSpan selection;
  int collapses = 0;
  // Starts with the idle read-all caption, so a test sees whether reading switched it to "停止" and
  // back.
  std::string caption = "全文朗读";
};

// Records what each voice was asked to say, in call order; enabled is what EnglishReadAloudEnabled
// reports, and stops counts StopBothVoices calls.
class FakeVoices : public ReadingVoices {
 public:
  bool EnglishReadAloudEnabled() const override { return enabled; }
  void PronounceEnglish(const std::string& text) override { english.push_back(text); }
  void SpeakChinese(const std::string& text) override { chinese.push_back(text); }
  void StopBothVoices() override { ++stops; }

  bool enabled = true;
  std::vector<std::string> english, chinese;
  int stops = 0;
};

class SpeechReadingTest : public ::testing::Test {
 protected:
  // Highlighting starts on; one test clears it after reading is built. The blank line made by
  // "\r\n\r\n" gives two English paragraphs and an empty line between them.
  SpeechReadingTest() {
    options.langdu_gaoliang = 1;
    document.Refill("He met Mr. Smith. Then he left.\r\n\r\nA word here 2012.",
                    Gbk("他见了史密斯先生。然后他走了。\r\n\r\n这里有一个词。"));
  }

  GeneralOptions options;
  Tcnen_reader document;
  FakeView view;
  FakeVoices voices;
  // Declared last because members are built in declaration order, so document, view, voices and
  // options exist before reading is given them.
  SpeechReading reading{document, view, voices, options};
};

TEST_F(SpeechReadingTest, ReadSentenceSelectsExactlyTheSentenceUntilTheEndOfSpeech) {
  // Offsets: "He met Mr. Smith." spans 0 to 16 and " Then he left." spans 17 to 30, so 20 is in
  // the second sentence. Its span {17, 14} starts at the blank, and "Mr." is no sentence end.
  reading.ReadSentence(20);  // inside "Then"
  EXPECT_EQ(voices.english, std::vector<std::string>{" Then he left."}) << "a leading blank counts as English";
  ASSERT_EQ(view.selections.size(), 1u);
  EXPECT_EQ(view.selections[0], (TextSpan{17, 14}));
  EXPECT_EQ(view.caption, "停止");
  EXPECT_TRUE(reading.IsReading());

  // A second sentence while still reading is spoken and highlighted, yet no StopBothVoices call is
  // made.
  reading.ReadSentence(5);  // queued behind, nothing interrupted
  EXPECT_EQ(voices.english.back(), "He met Mr. Smith.");
  EXPECT_EQ(view.selection, (TextSpan{0, 17}));
  EXPECT_EQ(voices.stops, 0);

  reading.EndOfReading();
  EXPECT_EQ(view.selection.length, 0);
  EXPECT_EQ(view.caption, "全文朗读");
  EXPECT_FALSE(reading.IsReading());
}

TEST_F(SpeechReadingTest, ReadWord) {
  struct Case {
    const char* name;
    std::int32_t position;
    std::string picked;
    TextSelected selection;
    std::vector<std::string> english, chinese;
    std::vector<TextSpan> selections;
  };
  // Offset 37 is "word": the first line is 31 characters, plus 4 for the two line breaks gives 35
  // for "A". "2012" then starts at 47.
  const Case cases[] = {
      {"English word without a selection is highlighted", 37, "word", TextSelected::No, {"word"}, {}, {{37, 4}}},
      {"a number is English and highlighted", 47, "2012", TextSelected::No, {"2012"}, {}, {{47, 4}}},
      {"a selection is read as it is and not changed", 37, "word here", TextSelected::Yes, {"word here"}, {}, {}},
      {"a Chinese word goes to the Chinese voice, unselected", 37, Gbk("单词"), TextSelected::No, {}, {Gbk("单词")}, {}},
      {"an empty word does nothing", 37, "", TextSelected::No, {}, {}, {}},
  };
  // Each case builds its own view, voices and reading, so nothing recorded or left reading carries
  // into the next case.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeView caseView;
    FakeVoices caseVoices;
    SpeechReading caseReading(document, caseView, caseVoices, options);
    caseReading.ReadWord(c.position, c.picked, c.selection);
    EXPECT_EQ(caseVoices.english, c.english);
    EXPECT_EQ(caseVoices.chinese, c.chinese);
    EXPECT_EQ(caseView.selections, c.selections);
    EXPECT_EQ(caseView.caption, c.picked.empty() ? "全文朗读" : "停止");
  }
}

TEST_F(SpeechReadingTest, ReadParagraph) {
  // The paragraph span {0, 31} holds both sentences and stops before the "\r\n".
  reading.ReadParagraph(3);
  EXPECT_EQ(voices.english, std::vector<std::string>{"He met Mr. Smith. Then he left."});
  EXPECT_EQ(view.selections, std::vector<TextSpan>{TextSpan(0, 31)});

  // The empty line between paragraphs: nothing is spoken, but the caption says "停止".
  reading.EndOfReading();
  // Offsets 31 and 32 end the first line, so 33 starts the empty line.
  reading.ReadParagraph(33);
  EXPECT_EQ(voices.english.size(), 1u);
  EXPECT_EQ(view.caption, "停止");
}

TEST_F(SpeechReadingTest, ChineseShownSentencesGoToTheChineseVoice) {
  // ToggleWhole shows the Chinese text, and the sentence is then taken from it and sent to the
  // Chinese voice.
  document.ToggleWhole();
  reading.ReadSentence(2);
  ASSERT_EQ(voices.chinese.size(), 1u);
  EXPECT_EQ(voices.chinese[0], Gbk("他见了史密斯先生。")) << "\"。\" ends a Chinese sentence";
  EXPECT_TRUE(voices.english.empty());
}

TEST_F(SpeechReadingTest, WithHighlightingOffNothingIsSelected) {
  // Set after reading was built, and the expectations show the new value takes effect.
  options.langdu_gaoliang = 0;
  reading.ReadSentence(20);
  reading.ReadParagraph(3);
  reading.ReadWord(37, "word", TextSelected::No);
  EXPECT_TRUE(view.selections.empty());
  // All three reads still speak without highlighting, and EndOfReading then leaves the view
  // uncollapsed.
  EXPECT_EQ(voices.english.size(), 3u);
  reading.EndOfReading();
  EXPECT_EQ(view.collapses, 0);
  EXPECT_EQ(view.caption, "全文朗读");
}

TEST_F(SpeechReadingTest, EnglishIsSilentWhileTheBattleWindowDisablesReadingAloud) {
  // With English read-aloud off, no English is spoken, yet the caption still turns to "停止". The
  // EndOfReading call in between makes the next ReadAllOrStop start reading instead of stopping.
  voices.enabled = false;
  reading.ReadSentence(20);
  EXPECT_EQ(view.caption, "停止");
  reading.EndOfReading();
  reading.ReadAllOrStop();  // read all, in English mode
  EXPECT_TRUE(voices.english.empty());
  EXPECT_EQ(view.caption, "停止");
  reading.ReadWord(37, Gbk("单词"), TextSelected::No);
  EXPECT_EQ(voices.chinese.size(), 1u);
}

TEST_F(SpeechReadingTest, ReadAllReadsOneLanguageAndStopSilencesBothVoices) {
  // Each mode is paired with whether read all uses the Chinese voice. Only mode 1, shown by
  // ToggleWhole, does.
  const std::pair<int, bool> modes[] = {{0, false}, {1, true}, {2, false}, {3, false}};
  for (const auto& [mode, chinese] : modes) {
    SCOPED_TRACE(mode);
    Tcnen_reader shown;
    shown.Refill(document.EnglishText(), document.ChineseText());
    if (mode == 1) shown.ToggleWhole();
    // Modes 0 and 1 need no CycleInterleave call, mode 2 needs one and mode 3 needs two. The
    // assertion after the loop checks the result.
    for (int i = 0; i < (mode == 0 || mode == 1 ? 0 : mode - 1); ++i) shown.CycleInterleave();
    ASSERT_EQ(static_cast<int>(shown.mode()), mode);
    FakeView modeView;
    FakeVoices modeVoices;
    SpeechReading modeReading(shown, modeView, modeVoices, options);

    modeReading.ReadAllOrStop();
    if (chinese) {
      EXPECT_EQ(modeVoices.chinese, std::vector<std::string>{shown.ChineseText()});
      EXPECT_TRUE(modeVoices.english.empty());
    } else {
      EXPECT_EQ(modeVoices.english, std::vector<std::string>{shown.EnglishText()});
      EXPECT_TRUE(modeVoices.chinese.empty());
    }
    EXPECT_EQ(modeView.caption, "停止");
    EXPECT_TRUE(modeView.selections.empty());

    // A second call while reading stops: both voices are stopped once, the caption returns and
    // nothing more is spoken.
    modeReading.ReadAllOrStop();
    EXPECT_EQ(modeVoices.stops, 1);
    EXPECT_EQ(modeView.caption, "全文朗读");
    EXPECT_EQ(modeVoices.english.size() + modeVoices.chinese.size(), 1u);
  }
}

TEST_F(SpeechReadingTest, AnyEndOfSpeechCollapsesTheSelection) {
  // The selection was not made by reading, yet EndOfReading still collapses it.
  view.selection = {3, 9};  // the user's own selection, or another voice's highlight
  reading.EndOfReading();
  EXPECT_EQ(view.selection.length, 0);
  EXPECT_EQ(view.collapses, 1);
}

TEST_F(SpeechReadingTest, EnglishByTheFirstCharacter) {
  // Blank, apostrophe, digit and ASCII letters of either case start English text. Double quote,
  // parenthesis, GBK, underscore and an empty string do not.
  const std::pair<std::string, bool> cases[] = {
      {" blank", true}, {"'quoted'", true}, {"7 days", true}, {"Zebra", true}, {"zebra", true},
      {"\"Hi\"", false}, {"(note)", false}, {Gbk("中文"), false}, {"", false}, {"_x", false},
  };
  for (const auto& [text, english] : cases) EXPECT_EQ(SpeechReading::IsEnglishText(text), english) << text;
}

}  // namespace
}  // namespace duvelin
