// The speech engine on espeak-ng, synthesising for real: voices and their language codes, the
// queue, one end per text in order, stop, skip and the rate and volume mappings. Playback goes
// to a fake output that counts the samples it is given.
#include <gtest/gtest.h>

#include <algorithm>

#include "common/gbk_text.h"
#include "reader/speech/espeak_speech_engine.h"
#include "speech/fake_audio_output.h"
#include "speech/main_thread_queue.h"

namespace duvelin {
namespace {

using testing::FakeAudioOutput;
using testing::MainThreadQueue;

// Tests the espeak-ng engine with real synthesis: the static voice list, the language-code and
// range mappings, and one-shot Synthesise, then engines whose audio goes to a FakeAudioOutput.
// Speak returns a stream number. The engine's work reaches the test only through tasks posted to a
// MainThreadQueue, so each test runs that queue until enough playbacks or ends have come. Calling
// output.End finishes the current playback so the engine can go on to its next line or text.
// VoiceWith returns the index of the first voice with a language code, or records a failure and
// returns 0.
size_t VoiceWith(std::string_view language) {
  const auto& voices = EspeakSpeechEngine::InstalledVoices();
  for (size_t i = 0; i < voices.size(); ++i)
    if (voices[i].token.language == language) return i;
  ADD_FAILURE() << "no voice with language " << language;
  return 0;
}

TEST(EspeakVoices, ListMandarinAndEnglishVoicesWithTheirCodes) {
  const auto& voices = EspeakSpeechEngine::InstalledVoices();
  ASSERT_FALSE(voices.empty());
  const EspeakVoice& chinese = voices[VoiceWith(kChineseLanguageCode)];
  // The voice found by its Windows-style code must be the espeak Mandarin voice, with a language
  // starting with cmn.
  EXPECT_EQ(chinese.language.substr(0, 3), "cmn");
  EXPECT_NE(chinese.name.find("Mandarin"), std::string::npos);
  EXPECT_EQ(voices[VoiceWith(kEnglishLanguageCode)].language.substr(0, 2), "en");
  // DefaultVoice is an index into InstalledVoices, and it must point to US English.
  EXPECT_EQ(voices[EspeakSpeechEngine::DefaultVoice()].language, "en-us");
  for (const auto& voice : voices) EXPECT_EQ(voice.token.description, Utf8ToGbk(voice.name));
}

TEST(EspeakVoices, LanguageCodesAreWindowsCodesInHexadecimal) {
  const std::pair<const char*, const char*> cases[] = {
      {"cmn", "804"},    {"cmn-latn-pinyin", "804"}, {"zh-cmn", "804"}, {"en-us", "409"},
      {"en-gb-x-rp", "409"}, {"en", "409"},          {"EN-029", "409"}, {"fr-fr", "40c"},
      {"fr-be", "80c"},  {"pt-br", "416"},           {"pt", "816"},     {"yue", "c04"},
      {"de", "407"},     {"vi-vn-x-south", "42a"},   {"ja", "411"},     {"eo", ""},
      {"hak", ""},       {"", ""},
  };
  // The rows expect case to be ignored and extra subtags after a known language to be accepted.
  // Regional subtags may change the code, as fr-be and pt show, and unknown or empty languages
  // give an empty code.
  for (const auto& [language, code] : cases) EXPECT_EQ(EspeakSpeechEngine::LanguageCodeOf(language), code) << language;
}

TEST(EspeakVoices, RateAndVolumeMapOntoEspeakRanges) {
  const std::pair<int, int> rates[] = {{0, 175}, {10, 450}, {-10, 80}, {-5, 101}, {5, 303}, {30, 450}, {-30, 80}};
  // Rates -10..10 map onto 80..450 words per minute with 0 at 175, and values outside that range
  // are clamped; 5 and -5 give 303 and 101, not the linear midpoints 312 and 127.
  for (const auto& [rate, wordsPerMinute] : rates) EXPECT_EQ(EspeakSpeechEngine::EspeakRate(rate), wordsPerMinute) << rate;
  const std::pair<int, int> volumes[] = {{0, 0}, {50, 50}, {100, 100}, {150, 100}, {-5, 0}};
  // Volume is clamped to 0..100 and otherwise passes through unchanged.
  for (const auto& [volume, espeak] : volumes) EXPECT_EQ(EspeakSpeechEngine::EspeakVolume(volume), espeak) << volume;
}

TEST(EspeakSynthesis, RateChangesTheLengthAndVolumeTheLoudness) {
  const std::string text = "The quick brown fox jumps over the lazy dog.";
  SpeechSettings slow{EspeakSpeechEngine::DefaultVoice(), -10, 100};
  SpeechSettings fast{EspeakSpeechEngine::DefaultVoice(), 10, 100};
  auto slowSpeech = EspeakSpeechEngine::Synthesise(text, slow);
  auto fastSpeech = EspeakSpeechEngine::Synthesise(text, fast);
  ASSERT_TRUE(slowSpeech.ok() && fastSpeech.ok());
  EXPECT_EQ(slowSpeech->sampleRate, 22050);
  // At rate -10 the text must give more than three times the samples it gives at rate 10, against
  // a words-per-minute ratio of 450/80, about 5.6.
  EXPECT_GT(slowSpeech->samples.size(), 3 * fastSpeech->samples.size());

  auto peak = [](const SynthesisedSpeech& speech) {
    int highest = 0;
    for (int16_t sample : speech.samples) highest = std::max(highest, std::abs(static_cast<int>(sample)));
    return highest;
  };
  auto quiet = EspeakSpeechEngine::Synthesise(text, SpeechSettings{EspeakSpeechEngine::DefaultVoice(), 0, 20});
  auto loud = EspeakSpeechEngine::Synthesise(text, SpeechSettings{EspeakSpeechEngine::DefaultVoice(), 0, 100});
  ASSERT_TRUE(quiet.ok() && loud.ok());
  // The peak is the largest absolute sample: volume 20 must peak below half of volume 100, and
  // volume 0 must give all zeros.
  EXPECT_LT(peak(*quiet) * 2, peak(*loud));
  auto silent = EspeakSpeechEngine::Synthesise(text, SpeechSettings{EspeakSpeechEngine::DefaultVoice(), 0, 0});
  ASSERT_TRUE(silent.ok());
  EXPECT_EQ(peak(*silent), 0);
}

TEST(EspeakSynthesis, UnknownVoiceIsAnError) {
  // Voice index 100000 lies beyond the installed list, so Synthesise returns an error.
  EXPECT_FALSE(EspeakSpeechEngine::Synthesise("hello", SpeechSettings{100000, 0, 100}).ok());
}

class EspeakEngineTest : public ::testing::Test {
 protected:
  EspeakEngineTest() {
    // The handler is registered at construction, so every end posted during a test is recorded.
    // The members are declared queue, output, engine, so each poster exists before it is handed
    // on, and the engine is destroyed first.
    engine.SetEndOfStreamHandler([this](SpeechEngine::StreamNumber stream) { ends.push_back(stream); });
  }

  bool RunUntilEnds(size_t count) {
    return queue.RunUntil([&] { return ends.size() >= count; });
  }
  bool RunUntilPlaybacks(size_t count) {
    return queue.RunUntil([&] { return output.playbacks.size() >= count; });
  }

  MainThreadQueue queue;
  FakeAudioOutput output{queue.Poster()};
  EspeakSpeechEngine engine{output, queue.Poster()};
  std::vector<SpeechEngine::StreamNumber> ends;
};

// A failure of the worker's synthesis reaches the error handler on the main thread, and the
// text still reports its end.
TEST_F(EspeakEngineTest, ASynthesisFailureReachesTheErrorHandlerAndTheTextEnds) {
  std::vector<std::string> errors;
  engine.SetErrorHandler([&](const std::string& message) { errors.push_back(message); });
  // The fault is static and shared by the whole process, so it is cleared before the ASSERT that
  // could return early.
  EspeakSpeechEngine::SetSynthesisFaultForTesting("语音引擎 espeak-ng 无法朗读");
  const auto stream = engine.Speak("This fails.");
  const bool ended = RunUntilEnds(1);
  EspeakSpeechEngine::SetSynthesisFaultForTesting(std::nullopt);
  ASSERT_TRUE(ended);
  // A failed synthesis still reports exactly one end for its stream, and nothing is played.
  EXPECT_EQ(ends, (std::vector{stream}));
  EXPECT_EQ(errors, (std::vector<std::string>{"语音引擎 espeak-ng 无法朗读"}));
  EXPECT_TRUE(output.playbacks.empty());
}

TEST_F(EspeakEngineTest, EnglishAndMandarinTextsEachProduceAudioAndOneEndInOrder) {
  // AtOnce ends each playback as it starts, so the engine goes through both texts without the test
  // calling End.
  FakeAudioOutput immediate(queue.Poster(), FakeAudioOutput::Ending::AtOnce);
  EspeakSpeechEngine speaker(immediate, queue.Poster());
  std::vector<SpeechEngine::StreamNumber> heard;
  speaker.SetEndOfStreamHandler([&](SpeechEngine::StreamNumber stream) { heard.push_back(stream); });

  ASSERT_TRUE(speaker.SetVoice(VoiceWith(kEnglishLanguageCode)).ok());
  const auto english = speaker.Speak("Good morning, this is an English sentence.");
  ASSERT_TRUE(speaker.SetVoice(VoiceWith(kChineseLanguageCode)).ok());
  // The Mandarin text is passed in GBK, like the program's other texts.
  const auto chinese = speaker.Speak(Utf8ToGbk("早上好，这是一个中文句子。"));
  // Speak only queues the work, so the engine is still speaking right after the calls.
  EXPECT_TRUE(speaker.IsSpeaking());

  ASSERT_TRUE(queue.RunUntil([&] { return heard.size() >= 2; }));
  // RunPending drains tasks posted after the second end, so IsSpeaking is checked once the engine
  // has settled.
  queue.RunPending();
  EXPECT_EQ(heard, (std::vector{english, chinese}));
  EXPECT_FALSE(speaker.IsSpeaking());
  ASSERT_EQ(immediate.playbacks.size(), 2u);
  for (const auto& playback : immediate.playbacks) {
    EXPECT_EQ(playback.wav.substr(0, 4), "RIFF");
    // SamplesOf assumes a 44-byte header and 16-bit mono samples; 22050 / 2 is half a second at
    // the engine's sample rate.
    EXPECT_GT(FakeAudioOutput::SamplesOf(playback.wav), 22050u / 2) << "at least half a second of speech";
  }
}

TEST_F(EspeakEngineTest, ASecondTextWaitsBehindTheOneBeingSpoken) {
  const auto first = engine.Speak("First text.");
  const auto second = engine.Speak("Second text.");
  ASSERT_TRUE(RunUntilPlaybacks(1));
  // After draining, no end may have come and the second text must not have started while the first
  // still plays.
  queue.RunPending();
  EXPECT_TRUE(ends.empty());
  EXPECT_EQ(output.playbacks.size(), 1u);

  output.End();
  ASSERT_TRUE(RunUntilPlaybacks(2));
  // Ending the first playback reports the first stream and lets the second text start playing.
  EXPECT_EQ(ends, std::vector{first});
  output.End();
  ASSERT_TRUE(RunUntilEnds(2));
  EXPECT_EQ(ends, (std::vector{first, second}));
}

TEST_F(EspeakEngineTest, StopEndsTheCurrentTextAndDropsTheQueue) {
  const auto first = engine.Speak("This text is cut short.");
  engine.Speak("Never heard.");
  engine.Speak("Never heard either.");
  ASSERT_TRUE(RunUntilPlaybacks(1));

  // Stop passes one stop to the output, ends the playing text once and drops both queued texts
  // without an end of their own.
  engine.Stop();
  EXPECT_EQ(output.stops, 1);
  ASSERT_TRUE(RunUntilEnds(1));
  queue.RunPending();
  EXPECT_EQ(ends, std::vector{first});
  EXPECT_EQ(output.playbacks.size(), 1u);
  EXPECT_EQ(output.playbacks[0].end, PlaybackEnd::Stopped);
  EXPECT_FALSE(engine.IsSpeaking());

  // Stopping an idle engine reports nothing; the engine speaks on afterwards.
  engine.Stop();
  const auto later = engine.Speak("Still working.");
  ASSERT_TRUE(RunUntilPlaybacks(2));
  output.End();
  ASSERT_TRUE(RunUntilEnds(2));
  EXPECT_EQ(ends, (std::vector{first, later}));
}

TEST_F(EspeakEngineTest, StopDuringSynthesisStillReportsTheEnd) {
  std::string longText;
  for (int i = 0; i < 40; ++i) longText += "This is a rather long line of text that takes a while.\r\n";
  const auto first = engine.Speak(longText);
  // Stop comes while the worker may still be synthesising, so at most one playback may have
  // started; the end is still reported exactly once.
  engine.Stop();
  ASSERT_TRUE(RunUntilEnds(1));
  queue.RunPending();
  EXPECT_EQ(ends, std::vector{first});
  EXPECT_LE(output.playbacks.size(), 1u);
}

TEST_F(EspeakEngineTest, SkipEndsTheCurrentTextAndTheQueueGoesOn) {
  const auto first = engine.Speak("First line.\r\nSecond line, never played.");
  const auto second = engine.Speak("Next text.");
  ASSERT_TRUE(RunUntilPlaybacks(1));
  // Skip cuts the current text, so its second line never plays; its end is reported and the next
  // text starts.
  engine.Skip();
  ASSERT_TRUE(RunUntilPlaybacks(2));
  EXPECT_EQ(ends, std::vector{first});
  EXPECT_EQ(output.playbacks[0].end, PlaybackEnd::Stopped);
  output.End();
  ASSERT_TRUE(RunUntilEnds(2));
  EXPECT_EQ(ends, (std::vector{first, second}));
  EXPECT_EQ(output.playbacks.size(), 2u);
}

TEST_F(EspeakEngineTest, LinesArePlayedOneAfterAnotherAsOneText) {
  // Both \r\n and \n split lines, and empty or blank-only lines are left out, so three lines play,
  // one per End, and only after the last does the stream report its end.
  const auto stream = engine.Speak("One.\r\n\r\n   \r\nTwo.\nThree.");
  for (size_t played = 1; played <= 3; ++played) {
    ASSERT_TRUE(RunUntilPlaybacks(played));
    EXPECT_TRUE(ends.empty());
    output.End();
  }
  ASSERT_TRUE(RunUntilEnds(1));
  queue.RunPending();
  EXPECT_EQ(ends, std::vector{stream});
  EXPECT_EQ(output.playbacks.size(), 3u);
}

TEST_F(EspeakEngineTest, EmptyTextEndsWithoutPlayingAndNeverInsideTheCall) {
  // An empty text plays nothing; its end is posted rather than called inside Speak, so it only
  // arrives once the queue runs.
  const auto stream = engine.Speak("");
  EXPECT_TRUE(ends.empty());
  ASSERT_TRUE(RunUntilEnds(1));
  EXPECT_EQ(ends, std::vector{stream});
  EXPECT_TRUE(output.playbacks.empty());
}

TEST_F(EspeakEngineTest, VoiceRateAndVolumeSettings) {
  EXPECT_EQ(engine.Voice(), EspeakSpeechEngine::DefaultVoice());
  // Voices().size() is one past the last index, so SetVoice rejects it.
  EXPECT_FALSE(engine.SetVoice(engine.Voices().size()).ok());
  EXPECT_EQ(engine.Voices().size(), EspeakSpeechEngine::InstalledVoices().size());
  EXPECT_EQ(FirstVoiceWithLanguage(engine, kChineseLanguageCode), VoiceWith(kChineseLanguageCode));
  engine.SetRate(25);
  // Rate is clamped to -10..10, so 25 becomes 10 and -11 becomes -10; volume is clamped to 0..100
  // the same way.
  EXPECT_EQ(engine.Rate(), 10);
  engine.SetRate(-11);
  EXPECT_EQ(engine.Rate(), -10);
  engine.SetVolume(101);
  EXPECT_EQ(engine.Volume(), 100);
  engine.SetVolume(-1);
  EXPECT_EQ(engine.Volume(), 0);
}

TEST_F(EspeakEngineTest, DestroyingAnEngineThatSpeaksIsSafe) {
  auto speaker = std::make_unique<EspeakSpeechEngine>(output, queue.Poster());
  int heard = 0;
  speaker->SetEndOfStreamHandler([&](SpeechEngine::StreamNumber) { ++heard; });
  speaker->Speak("Some words that are never finished.");
  speaker->Speak("More words.");
  ASSERT_TRUE(RunUntilPlaybacks(1));
  // The engine is destroyed while a playback runs and a text waits; the end posted after that must
  // not call the destroyed engine's handler, so heard stays 0.
  speaker.reset();
  output.End();
  queue.RunPending();
  EXPECT_EQ(heard, 0);
}

}  // namespace
}  // namespace duvelin
