// Makes "Duvelin Morning", the bundled background tune: 32 seconds at 120 beats a minute, a
// plucked melody over soft chords and a walking bass, written as a 44.1 kHz mono WAV. The
// build encodes it to MP3 with lame; its lyric lines (data/music/duvelin_morning.lrc) start
// with each two-bar phrase.
//
//   make_song OUTPUT.wav
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 44100;
constexpr double kBeat = 0.5;  // seconds
constexpr double kPi = 3.14159265358979323846;

double Frequency(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

// A plucked note: a few harmonics under a fast attack and an exponential fall.
void Pluck(std::vector<double>& out, double start, double length, int midi, double loudness) {
  const double f = Frequency(midi);
  const auto first = static_cast<size_t>(start * kRate);
  const auto count = static_cast<size_t>(length * kRate);
  for (size_t i = 0; i < count && first + i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double attack = std::min(1.0, t / 0.008);
    const double fall = std::exp(-t * 3.2);
    const double release = std::min(1.0, (length - t) / 0.03);
    const double wave = std::sin(2 * kPi * f * t) + 0.35 * std::sin(4 * kPi * f * t) + 0.12 * std::sin(6 * kPi * f * t);
    out[first + i] += loudness * attack * fall * release * wave;
  }
}

// A soft pad: two slightly detuned sines with a slow swell.
void Pad(std::vector<double>& out, double start, double length, int midi, double loudness) {
  const double f = Frequency(midi);
  const auto first = static_cast<size_t>(start * kRate);
  const auto count = static_cast<size_t>(length * kRate);
  for (size_t i = 0; i < count && first + i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double envelope = std::sin(kPi * t / length);
    out[first + i] += loudness * envelope * (std::sin(2 * kPi * f * t) + std::sin(2 * kPi * f * 1.004 * t)) * 0.5;
  }
}

void Tick(std::vector<double>& out, double start, double loudness, uint32_t& noise) {
  const auto first = static_cast<size_t>(start * kRate);
  for (size_t i = 0; i < static_cast<size_t>(0.05 * kRate) && first + i < out.size(); ++i) {
    noise = noise * 1664525u + 1013904223u;
    const double white = static_cast<double>(noise >> 8) / (1u << 24) * 2 - 1;
    out[first + i] += loudness * white * std::exp(-static_cast<double>(i) / kRate * 90);
  }
}

void Put(std::string& bytes, uint32_t value, int size) {
  for (int i = 0; i < size; ++i) bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_song OUTPUT.wav\n");
    return 2;
  }
  const double seconds = 32.0 + 1.5;
  std::vector<double> out(static_cast<size_t>(seconds * kRate), 0.0);

  // Eight two-bar phrases in C major; chords I vi IV V, twice.
  const int chordRoots[8] = {48, 45, 41, 43, 48, 45, 41, 43};
  const bool minor[8] = {false, true, false, false, false, true, false, false};
  // The melody, two notes a beat (a 0 rests), one row per phrase.
  const int melody[8][8] = {
      {64, 67, 72, 67, 69, 67, 64, 0},  {69, 72, 76, 74, 72, 69, 67, 0},
      {65, 69, 72, 74, 72, 69, 65, 67}, {67, 71, 74, 72, 71, 67, 62, 0},
      {72, 76, 79, 76, 77, 76, 72, 0},  {69, 72, 76, 77, 76, 72, 69, 72},
      {77, 76, 74, 72, 69, 72, 74, 77}, {79, 77, 74, 71, 72, 0, 0, 0}};
  uint32_t noise = 12345;
  for (int phrase = 0; phrase < 8; ++phrase) {
    const double phraseStart = phrase * 8 * kBeat;
    const int root = chordRoots[phrase];
    const int third = root + (minor[phrase] ? 3 : 4);
    for (int note : {root + 12, third + 12, root + 19}) Pad(out, phraseStart, 8 * kBeat, note, 0.07);
    for (int beat = 0; beat < 8; ++beat) {
      const double at = phraseStart + beat * kBeat;
      Pluck(out, at, kBeat * 0.95, beat % 4 == 2 ? root + 7 : root, 0.22);
      if (melody[phrase][beat]) Pluck(out, at, kBeat * 1.6, melody[phrase][beat], 0.28);
      Tick(out, at + kBeat / 2, beat % 2 ? 0.05 : 0.03, noise);
    }
  }
  // The last chord rings out.
  for (int note : {60, 64, 67, 72}) Pluck(out, 32.0, 1.5, note, 0.18);

  double peak = 0;
  for (double sample : out) peak = std::max(peak, std::abs(sample));
  const double gain = peak > 0 ? 0.8 / peak : 1.0;
  std::string bytes = "RIFF";
  Put(bytes, static_cast<uint32_t>(36 + out.size() * 2), 4);
  bytes += "WAVEfmt ";
  Put(bytes, 16, 4);
  Put(bytes, 1, 2);
  Put(bytes, 1, 2);
  Put(bytes, kRate, 4);
  Put(bytes, kRate * 2, 4);
  Put(bytes, 2, 2);
  Put(bytes, 16, 2);
  bytes += "data";
  Put(bytes, static_cast<uint32_t>(out.size() * 2), 4);
  for (double sample : out) Put(bytes, static_cast<uint16_t>(static_cast<int16_t>(std::lround(sample * gain * 32767))), 2);
  std::ofstream file(argv[1], std::ios::binary);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return file ? 0 : 1;
}
