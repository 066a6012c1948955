// pexla-soundgen: synthesises the game's sound effects and music into WAV files (44.1 kHz, 16-bit mono)
// at build time: soft mallet and bell tones with short echoes, so nothing is taken from elsewhere.
// Usage: pexla-soundgen FOLDER
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Renders each sound as a buffer of doubles and writes it out as a WAV file. Tone, Noise and
// Phrase add their samples to whatever the buffer holds, growing it through Ensure, so layers
// overlap freely and sums may pass 1.0. Echo comes after the layers, and Write then scales the
// finished buffer to a set peak, so gains matter only relative to others in the same file. Music
// builds its own buffer and folds the tail back before Write. The noise and arpeggio draw from
// fixed seeds, so they repeat from run to run.
constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;

using Buffer = std::vector<double>;

// Equal temperament around note 69 at 440 Hz: twelve notes up doubles the frequency, so 81 gives
// 880 and 57 gives 220.
double Midi(double note) {
    return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

// Only ever grows the buffer, so a short layer added late can't cut off a longer one.
void Ensure(Buffer& b, std::size_t n) {
    if (b.size() < n)
        b.resize(n, 0.0);
}

// A struck tone: a few harmonics under an exponential decay and a short attack (no click at the start).
void Tone(Buffer& b, double start, double freq, double length, double gain, double decay,
          double brightness = 0.3, double glide = 0.0) {
    const std::size_t s0 = static_cast<std::size_t>(start * kRate);
    const std::size_t n = static_cast<std::size_t>(length * kRate);
    Ensure(b, s0 + n);
    double phase = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        // Ramps up over 4 ms, about 176 samples; the release below fades the last 20 ms to
        // nothing, so a tone cut before its decay ends doesn't click.
        const double attack = std::min(1.0, t / 0.004);
        const double release = std::min(1.0, (length - t) / 0.02);
        const double env = attack * release * std::exp(-t * decay);
        const double f = freq * (1.0 + glide * t / length);
        // The phase is summed sample by sample because glide changes the frequency on the way; a
        // glide of 0.15 ends 15% above freq.
        phase += 2.0 * kPi * f / kRate;
        // The overtones also pass through env, so the second harmonic fades at three times decay
        // and the third at four times: bright when struck, then nearly pure.
        const double v = std::sin(phase) + brightness * std::sin(2.0 * phase) * std::exp(-t * decay * 2.0) +
                         brightness * 0.4 * std::sin(3.0 * phase) * std::exp(-t * decay * 3.0);
        b[s0 + i] += gain * env * v;
    }
}

// Filtered noise, for swishes and rumbles: a one-pole low-pass over white noise.
void Noise(Buffer& b, double start, double length, double gain, double cutoff, std::uint32_t seed,
           const std::function<double(double)>& envelope) {
    const std::size_t s0 = static_cast<std::size_t>(start * kRate);
    const std::size_t n = static_cast<std::size_t>(length * kRate);
    Ensure(b, s0 + n);
    // Low-pass coefficient: a higher cutoff brings it nearer 1 and lets more hiss through. 2500 Hz
    // gives about 0.30, 300 Hz about 0.04.
    const double a = 1.0 - std::exp(-2.0 * kPi * cutoff / kRate);
    double y = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        seed = seed * 1664525u + 1013904223u;
        // The top 24 bits of the seed become a value from -1 up to just below 1.
        const double white = static_cast<double>(seed >> 8) / static_cast<double>(1u << 24) * 2.0 - 1.0;
        y += a * (white - y);
        b[s0 + i] += gain * envelope(static_cast<double>(i) / kRate / length) * y;
    }
}

// A few echoes that fade, as a small room would give.
void Echo(Buffer& b, double delay, double feedback, int taps) {
    const std::size_t d = static_cast<std::size_t>(delay * kRate);
    // Room for half the total delay: with two taps the buffer grows by d, so the first echo fits
    // whole and the second is cut at the end.
    Ensure(b, b.size() + d * static_cast<std::size_t>(taps) / 2);
    // Copied after the growth so dry and b have the same length, and so that each tap repeats the
    // original sound, not earlier echoes. Feedback 0.25 gives taps at 0.25 and 0.0625.
    Buffer dry = b;
    for (int k = 1; k <= taps; ++k) {
        const double g = std::pow(feedback, k);
        for (std::size_t i = 0; i + d * k < b.size(); ++i)
            b[i + d * k] += dry[i] * g;
    }
}

// A loop keeps its last samples as they are: they run on into its first ones.
void Write(const std::filesystem::path& file, Buffer b, double peak = 0.7, bool loop = false) {
    // Starts just above zero so that a silent buffer doesn't divide by zero.
    double max = 1e-9;
    for (double v : b)
        max = std::max(max, std::fabs(v));
    std::vector<std::int16_t> pcm(b.size());
    const std::size_t fade = std::min<std::size_t>(b.size(), kRate / 100);
    for (std::size_t i = 0; i < b.size(); ++i) {
        double v = b[i] / max * peak;
        // The last 10 ms, 441 samples, fall from full level to 1/441. A loop skips this, since a
        // fade would be heard as a dip at each repeat.
        if (!loop && i + fade >= b.size())
            v *= static_cast<double>(b.size() - i) / static_cast<double>(fade);
        pcm[i] = static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * 32767.0));
    }
    std::ofstream out(file, std::ios::binary);
    // Writes the bytes in the machine's own order; WAV fields are little-endian, so this relies on
    // a little-endian machine.
    auto u32 = [&out](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&out](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    const std::uint32_t bytes = static_cast<std::uint32_t>(pcm.size() * 2);
    out.write("RIFF", 4);
    // The size of all that follows this field: 4 bytes for WAVE, 24 for the format chunk, 8 for
    // the data header, then the samples.
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(kRate);
    u32(kRate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(bytes);
    out.write(reinterpret_cast<const char*>(pcm.data()), static_cast<std::streamsize>(bytes));
    // Stream errors stick, so a failed open is caught here too.
    if (!out)
        throw std::runtime_error("cannot write " + file.string());
}

// Notes one after another: {midi note, start beat, beats}.
struct Note {
    double note;
    double beat;
    double beats;
};

void Phrase(Buffer& b, const std::vector<Note>& notes, double beatSeconds, double gain, double decay,
            double brightness) {
    // Notes sharing a start beat sound as a chord. The extra 0.3 s lets each ring into the next:
    // two beats of 0.16 s last 0.62 s.
    for (const Note& n : notes)
        Tone(b, n.beat * beatSeconds, Midi(n.note), n.beats * beatSeconds + 0.3, gain, decay, brightness);
}

// A looping piece: a soft pad of chords under a pentatonic arpeggio. The tail that runs past the end is
// laid over the start, so the loop has no seam.
Buffer Music(const std::vector<std::vector<int>>& chords, double bpm, int arpSeed, double arpGain,
             double brightness) {
    // Four beats to a bar and one bar per chord: eight chords at 84 bpm last about 22.9 s. Each
    // chord needs at least one note, as the bass reads the first and the arpeggio divides by the
    // count.
    const double beat = 60.0 / bpm;
    const double bar = beat * 4.0;
    const double total = bar * static_cast<double>(chords.size());
    Buffer b;
    std::uint32_t seed = static_cast<std::uint32_t>(arpSeed);
    for (std::size_t c = 0; c < chords.size(); ++c) {
        const double t0 = bar * static_cast<double>(c);
        for (int note : chords[c]) {
            // Pad: a slow swell of two detuned voices.
            const std::size_t s0 = static_cast<std::size_t>(t0 * kRate);
            // The extra 0.6 s overlaps the next chord's swell, so the pad doesn't drop out at the
            // bar line.
            const std::size_t n = static_cast<std::size_t>((bar + 0.6) * kRate);
            Ensure(b, s0 + n);
            for (std::size_t i = 0; i < n; ++i) {
                const double t = static_cast<double>(i) / kRate;
                const double env = std::sin(std::min(1.0, t / (bar + 0.6)) * kPi);
                const double f = Midi(note);
                b[s0 + i] +=
                    0.06 * env * (std::sin(2 * kPi * f * t) + 0.6 * std::sin(2 * kPi * f * 1.003 * t));
            }
        }
        // Bass on the first beat and the third.
        Tone(b, t0, Midi(chords[c][0] - 12), beat * 1.8, 0.22, 2.0, 0.2);
        Tone(b, t0 + beat * 2, Midi(chords[c][0] - 12), beat * 1.8, 0.16, 2.0, 0.2);
        // Arpeggio in eighths over the chord tones an octave up.
        for (int k = 0; k < 8; ++k) {
            // Advances on every eighth, rests included, so a given arpSeed always yields the same
            // tune; one more draw would change all later notes.
            seed = seed * 1103515245u + 12345u;
            // Only off-beat eighths can rest, roughly one in three.
            if (k % 2 == 1 && ((seed >> 16) % 3) == 0)
                continue;  // A rest now and then keeps it from ticking.
            // High bits are used because the low bits of such a generator repeat quickly. With
            // seed 3 the first draw picks index 1 and 12 semitones, so the chord 60, 64, 67, 71
            // starts on 76.
            const int pick = static_cast<int>((seed >> 20) % chords[c].size());
            const int octave = ((seed >> 24) % 4 == 0) ? 24 : 12;
            Tone(b, t0 + beat * 0.5 * k, Midi(chords[c][static_cast<std::size_t>(pick)] + octave), beat * 1.5,
                 arpGain, 3.5, brightness);
        }
    }
    // Must come before the fold, so that the echoes past the end also wrap round to the start.
    Echo(b, beat * 0.75, 0.3, 3);
    const std::size_t loop = static_cast<std::size_t>(total * kRate);
    for (std::size_t i = loop; i < b.size(); ++i)
        b[i - loop] += b[i];
    b.resize(loop);
    return b;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: pexla-soundgen FOLDER\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    try {
        std::filesystem::create_directories(dir);
        // Gives each effect a fresh buffer; short clicks and the wheel's ticks pass false to stay
        // dry.
        auto effect = [&dir](const char* name, const std::function<void(Buffer&)>& make, bool echo = true) {
            Buffer b;
            make(b);
            if (echo)
                Echo(b, 0.09, 0.25, 2);
            Write(dir / (std::string(name) + ".wav"), b);
        };
        effect(
            "click", [](Buffer& b) { Tone(b, 0, Midi(84), 0.08, 1.0, 60, 0.2); }, false);
        effect(
            "click_locked",
            [](Buffer& b) {
                Tone(b, 0, Midi(55), 0.1, 1.0, 30, 0.5);
                Tone(b, 0.08, Midi(52), 0.12, 0.8, 30, 0.5);
            },
            false);
        effect("panel_open", [](Buffer& b) {
            // The swish peaks about two thirds through while the tone glides up; panel_close
            // mirrors both.
            Noise(b, 0, 0.22, 0.5, 2500, 7, [](double x) { return std::sin(x * kPi) * x; });
            Tone(b, 0.05, Midi(76), 0.2, 0.5, 18, 0.2, 0.15);
        });
        effect("panel_close", [](Buffer& b) {
            Noise(b, 0, 0.22, 0.5, 2000, 9, [](double x) { return std::sin(x * kPi) * (1 - x); });
            Tone(b, 0.02, Midi(72), 0.2, 0.5, 18, 0.2, -0.15);
        });
        effect("right", [](Buffer& b) {
            Tone(b, 0, Midi(79), 0.3, 0.8, 10, 0.3);
            Tone(b, 0.07, Midi(84), 0.3, 0.8, 10, 0.3);
        });
        effect("wrong", [](Buffer& b) {
            Tone(b, 0, Midi(58), 0.25, 0.8, 9, 0.6);
            Tone(b, 0.16, Midi(53), 0.3, 0.8, 8, 0.6);
        });
        effect("eraser", [](Buffer& b) {
            Noise(b, 0, 0.28, 0.9, 1800, 3, [](double x) { return std::sin(x * kPi); });
        });
        effect("hint", [](Buffer& b) {
            const int notes[] = {84, 88, 91, 96};
            for (int i = 0; i < 4; ++i)
                Tone(b, i * 0.07, Midi(notes[i]), 0.4, 0.5, 9, 0.1);
        });
        effect("game_start", [](Buffer& b) {
            Phrase(b, {{67, 0, 1}, {72, 1, 1}, {76, 2, 1}, {79, 3, 2}, {84, 3, 2}}, 0.16, 0.7, 5, 0.3);
        });
        effect("game_win", [](Buffer& b) {
            Phrase(b,
                   {{72, 0, 1},
                    {76, 1, 1},
                    {79, 2, 1},
                    {84, 3, 1},
                    {79, 4, 1},
                    {84, 5, 4},
                    {88, 5, 4},
                    {91, 5, 4}},
                   0.15, 0.7, 3, 0.3);
            // Starts with the closing chord, beat 5 at 0.15 s; change the two together.
            Tone(b, 0.75, Midi(48), 1.4, 0.5, 2, 0.2);
        });
        effect("game_over", [](Buffer& b) {
            Phrase(b, {{67, 0, 1}, {63, 1, 1}, {60, 2, 1}, {55, 3, 4}, {58, 3, 4}}, 0.3, 0.7, 3, 0.2);
        });
        effect("achievement", [](Buffer& b) {
            Phrase(b, {{76, 0, 1}, {81, 0.5, 1}, {88, 1, 3}, {84, 1, 3}}, 0.18, 0.7, 3.5, 0.4);
            Noise(b, 0.15, 0.9, 0.15, 8000, 11, [](double x) { return (1 - x) * (1 - x); });
        });
        effect("right_completion", [](Buffer& b) {
            const int notes[] = {72, 76, 79, 84, 88};
            for (int i = 0; i < 5; ++i)
                Tone(b, i * 0.08, Midi(notes[i]), 0.5, 0.6, 7, 0.25);
        });
        effect(
            "wheel_spin",
            [](Buffer& b) {
                // Ticks that slow down as the wheel does.
                double t = 0, gap = 0.045;
                // Each gap is 4.5% longer than the last, from 45 ms to about 160 ms, which makes
                // 31 ticks before 2.8 s.
                while (t < 2.8) {
                    Tone(b, t, Midi(90), 0.04, 0.6, 80, 0.5);
                    t += gap;
                    gap *= 1.045;
                }
            },
            false);
        effect("moving_rock", [](Buffer& b) {
            Noise(b, 0, 0.95, 1.0, 300, 5,
                  [](double x) { return std::sin(x * kPi) * (0.7 + 0.3 * std::sin(x * 40)); });
            Tone(b, 0.1, Midi(36), 0.8, 0.4, 3, 0.4);
        });
        // Music: a calm loop for the menus and a lighter one for play.
        Write(dir / "menu_music.wav",
              Music({{60, 64, 67, 71},
                     {57, 60, 64, 67},
                     {53, 57, 60, 64},
                     {55, 59, 62, 67},
                     {60, 64, 67, 71},
                     {57, 60, 64, 67},
                     {53, 57, 60, 64},
                     {55, 59, 62, 65}},
                    84, 3, 0.16, 0.25),
              0.5, true);
        Write(dir / "game_music.wav",
              Music({{62, 65, 69, 72},
                     {58, 62, 65, 69},
                     {60, 64, 67, 70},
                     {57, 60, 64, 67},
                     {62, 65, 69, 72},
                     {58, 62, 65, 69},
                     {55, 58, 62, 65},
                     {57, 61, 64, 67}},
                    76, 17, 0.12, 0.15),
              0.45, true);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "pexla-soundgen: %s\n", e.what());
        return 1;
    }
    return 0;
}
