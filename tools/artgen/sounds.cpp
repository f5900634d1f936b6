// The sounds: beam shots, torpedo salvoes and an explosion for the battle
// viewer, and the chimes of new mail and new events. All are 8-bit mono PCM
// at 11025 samples per second, the format the battle mixer plays.
#include "artgen.h"

namespace ArtGen {

namespace {

constexpr int kRate = 11025;
constexpr double kPi = 3.14159265358979;

std::vector<double> Silence(double seconds) { return std::vector<double>(static_cast<size_t>(seconds * kRate), 0.0); }

// A falling chirp with a few harmonics: a beam shot.
std::vector<double> Laser(double from, double to, double seconds, double wobble) {
  std::vector<double> s = Silence(seconds);
  double phase = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double k = t / seconds;
    const double f = from * std::pow(to / from, k) * (1 + wobble * std::sin(2 * kPi * 28 * t));
    phase += 2 * kPi * f / kRate;
    const double env = std::min(1.0, t * 400) * std::pow(1 - k, 1.6);
    s[i] = env * (0.62 * std::sin(phase) + 0.25 * std::sin(2 * phase + 0.3) + 0.13 * std::sin(3 * phase));
  }
  return s;
}

// Filtered noise with a moving cutoff over a rising tone: a torpedo launch.
std::vector<double> Torpedo(double seconds, double tone, uint64_t seed) {
  std::vector<double> s = Silence(seconds);
  Random r(seed);
  double low = 0, band = 0, phase = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double k = t / seconds;
    const double cutoff = 300 + 2600 * std::sin(kPi * std::min(1.0, k * 1.3));
    const double a = std::min(0.9, 2 * kPi * cutoff / kRate);
    const double noise = r.Uniform() * 2 - 1;
    low += a * (noise - low);
    band += a * (low - band);
    phase += 2 * kPi * (tone * (1 + 1.5 * k)) / kRate;
    const double env = std::min(1.0, t * 60) * std::pow(1 - k, 1.3);
    s[i] = env * (0.8 * (low - band) * 2.2 + 0.3 * std::sin(phase));
  }
  return s;
}

// A deep thump under a long rumble: an explosion.
std::vector<double> Boom(double seconds) {
  std::vector<double> s = Silence(seconds);
  Random r(1234);
  double low = 0, lower = 0, phase = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double k = t / seconds;
    const double cutoff = 1800 * std::exp(-t * 5) + 120;
    const double a = std::min(0.9, 2 * kPi * cutoff / kRate);
    low += a * ((r.Uniform() * 2 - 1) - low);
    lower += 0.5 * a * (low - lower);
    phase += 2 * kPi * (70 * std::exp(-t * 2.5) + 35) / kRate;
    const double env = std::min(1.0, t * 300) * std::exp(-t * 3.2) * (1 - k);
    const double crackle = (r.Uniform() < 0.004 * std::exp(-t * 4)) ? (r.Uniform() - 0.5) * 1.5 : 0;
    s[i] = env * (2.4 * lower + 0.6 * std::sin(phase)) + crackle * (1 - k);
  }
  return s;
}

// Bell-like notes (a few inharmonic partials) starting at the given times.
std::vector<double> Chime(const std::vector<std::pair<double, double>>& notes, double seconds, double volume) {
  std::vector<double> s = Silence(seconds);
  static const double partials[4][2] = {{1.0, 1.0}, {2.0, 0.45}, {2.76, 0.25}, {5.4, 0.08}};
  for (const auto& note : notes) {
    const double start = note.first, f = note.second;
    for (size_t i = static_cast<size_t>(start * kRate); i < s.size(); ++i) {
      const double t = static_cast<double>(i) / kRate - start;
      double v = 0;
      for (const auto& p : partials) v += p[1] * std::sin(2 * kPi * f * p[0] * t) * std::exp(-t * (3 + p[0] * 1.5));
      s[i] += volume * std::min(1.0, t * 500) * v;
    }
  }
  return s;
}

}  // namespace

bool MakeSounds(const Folders& f) {
  const std::string d = f.sounds + "/";
  return WriteWav(d + "LASER1.WAV", Laser(1900, 380, 0.28, 0.0), kRate) &&
         WriteWav(d + "LASER2.WAV", Laser(1300, 520, 0.34, 0.06), kRate) &&
         WriteWav(d + "TORP1.WAV", Torpedo(0.62, 110, 11), kRate) &&
         WriteWav(d + "TORP2.WAV", Torpedo(0.5, 150, 12), kRate) && WriteWav(d + "BOOM.WAV", Boom(1.25), kRate) &&
         WriteWav(d + "RMAIL.WAV", Chime({{0.0, 1318.5}, {0.14, 987.8}}, 0.75, 0.5), kRate) &&
         WriteWav(d + "CMAIL.WAV", Chime({{0.0, 1046.5}, {0.09, 1318.5}, {0.18, 1568.0}}, 0.7, 0.4), kRate);
}

}  // namespace ArtGen
