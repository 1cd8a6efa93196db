// Fuzz harness of the quiz questions and the battles' find lists: any bytes as the lines of a word
// library (padded as a small library is), questions built on every line in both directions with
// and without fill-ins and sequential neighbours, the in-page rows made, a typed text matched, and
// the same lines walked as a find list. Each question must offer three choices with a right one
// among them, a blank inside the word, and three different first letters in a fill-in.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include "battle/battle_rules.h"
#include "battle/quiz_question.h"
#include "battle/word_library.h"
#include "common/line_list.h"
#include "common/random.h"
#include "fuzz_support.h"

using duvelin::fuzz::Require;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const auto parts = duvelin::fuzz::Parts(bytes, 2);
  duvelin::WordLibrary library(duvelin::SplitLines(parts[0]));
  if (library.HasTooFewLines()) library.AppendPlaceholders();
  duvelin::SeededRandom random(size);
  const size_t lines = std::min<size_t>(library.Size(), 40);
  for (size_t line = 0; line < lines; ++line) {
    for (int variant = 0; variant < 4; ++variant) {
      const duvelin::QuestionSettings settings{variant == 1, variant == 2};
      const std::optional<int64_t> sequential =
          variant == 3 ? std::optional<int64_t>(static_cast<int64_t>(line) - 1) : std::nullopt;
      const duvelin::QuizQuestion question = duvelin::BuildQuizQuestion(library, line, settings, sequential, random);
      Require(question.correctSlot >= 0 && question.correctSlot <= 2, "the right slot is one of three");
      Require(question.CorrectChoice() == question.choices[static_cast<size_t>(question.correctSlot)],
              "the right choice is in its slot");
      Require(!question.text.empty() && question.display.size() == question.text.size(), "the word is shown whole");
      Require(question.distractorLines[0] != line && question.distractorLines[1] != line &&
                  question.distractorLines[0] != question.distractorLines[1],
              "three different lines");
      if (question.blankPosition > 0) {
        Require(static_cast<size_t>(question.blankPosition) <= question.text.size(), "the blank is inside the word");
        std::set<int> firsts;
        for (const std::string& choice : question.choices)
          firsts.insert(std::tolower(static_cast<unsigned char>(choice.front())));
        Require(firsts.size() == 3, "a fill-in's letters differ");
      }
      for (const std::string& choice : question.choices)
        Require(choice.find(";+") == std::string::npos && choice.find(";-") == std::string::npos,
                "no marker is shown");
      (void)duvelin::InlineQuestionRows(question, variant == 0);
      (void)duvelin::TypedTextMatches(parts[1], question.text, question.CorrectChoice());
    }
  }
  (void)duvelin::DrawFind(library.Lines(), random);
  return 0;
}
