// Sounds: a small synthesizer (table oscillators, FM bells, plucked strings, noise drums, formant
// voices) renders music loops, system effects and voices; libvorbisenc encodes them. Music is rendered
// into a circular buffer (note tails wrap to the start), so every loop joins without a seam.

#include "Sounds.h"

#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "Canvas.h"  // HashNoise
#include "Output.h"

namespace {

constexpr float kPi = 3.14159265f;

// Looks up sin(2π·phase) in a 4096-step table with linear interpolation between neighbours,
// building the table on the first call. The 4097th entry lets table[i + 1] be read when i is 4095.
// Only the fractional part of the phase counts, so 2.25 and 0.25 give the same value.
float Sine(float phase) {  // phase in cycles
    static std::vector<float> table = [] {
        std::vector<float> t(4097);
        for (int i = 0; i <= 4096; ++i) t[i] = std::sin(2 * kPi * i / 4096);
        return t;
    }();
    phase -= std::floor(phase);
    const float x = phase * 4096;
    const int i = static_cast<int>(x);
    return table[i] + (table[i + 1] - table[i]) * (x - i);
}

// Maps HashNoise's value v to 2v − 1, feeding it the index and the index's bits from 31 upward as
// its two coordinates with the seed. A given index and seed thus give one fixed sample, so every
// render of a sound is the same.
float Noise(int64_t i, uint32_t seed) {
    return HashNoise(static_cast<int>(i), static_cast<int>(i >> 31), seed) * 2 - 1;
}

float MidiHz(float note) {
    return 440.0f * std::pow(2.0f, (note - 69) / 12);
}

// A stereo float buffer used as a loop of rate × seconds samples. Every write goes through Add,
// which folds any index back into range, so sound running past the end continues at the start.
struct CTrack {
    int rate;
    std::vector<float> l, r;
    explicit CTrack(int rate_, float seconds)
        : rate(rate_), l(static_cast<size_t>(rate_ * seconds)), r(l.size()) {}
    size_t Len() const { return l.size(); }
    // Adds a mono sample at position i (wrapped) with a pan from -1 (left) to 1 (right).
    void Add(int64_t i, float v, float pan) {
        // Double modulo keeps negative indices in range: with Len 100, i = −3 gives (−3 + 100) %
        // 100 = 97, and i = 205 gives (5 + 100) % 100 = 5.
        const size_t k = static_cast<size_t>(((i % static_cast<int64_t>(Len())) + Len()) % Len());
        // Constant-power pan: pan 0 puts √0.5 ≈ 0.707 of v in each channel, pan 1 puts all of it
        // on the right and none on the left.
        l[k] += v * std::sqrt(0.5f * (1 - pan));
        r[k] += v * std::sqrt(0.5f * (1 + pan));
    }
};

enum class EInstrument { Piano, Bell, Pad, Bass, Pluck, Kick, Snare, Hat, Strings };

// Renders one note into the track from start seconds, with length as the held time. Each pitched
// instrument adds its own tail after length, so its samples overlap what follows. Kick, Snare and
// Hat ignore both note and length and run for fixed times: a third, a fifth and a twentieth of a
// second.
void Note(CTrack& t, EInstrument ins, float start, float length, float note, float gain, float pan) {
    const int rate = t.rate;
    const float f = MidiHz(note);
    const int64_t s0 = static_cast<int64_t>(start * rate);
    // Linear attack over a seconds, multiplied by an exponential decay of d per second; at x = a
    // this gives exp(−a·d).
    auto env = [](float x, float a, float d) { return std::min(1.0f, x / a) * std::exp(-x * d); };
    switch (ins) {
        case EInstrument::Piano: {
            // Six partials, each with its own exponential decay kept as a running product.
            const int n = static_cast<int>((length + 1.2f) * rate);
            // Piano state is per partial: amplitude, per-sample decay factor, phase in cycles and
            // phase step.
            float amp[6], decay[6], phase[6] = {}, step[6];
            for (int k = 0; k < 6; ++k) {
                // Partial k + 1 starts at 1/(k + 1)^1.4: the fundamental at 1, the second at about
                // 0.38.
                amp[k] = 1.0f / std::pow(float(k + 1), 1.4f);
                // Per-sample factor giving partial k a decay of 1.2 + 0.9(k + 1) per second, so
                // the fundamental fades at 2.1 and the sixth at 6.6.
                decay[k] = std::exp(-(1.2f + (k + 1) * 0.9f) / rate);
                // Every partial, the fundamental included, is scaled by 1.0007, so the whole note
                // sits slightly sharp of MidiHz.
                step[k] = f * (k + 1) * 1.0007f / rate;
            }
            const float release = std::exp(-8.0f / rate);
            float rel = 1;
            for (int i = 0; i < n; ++i) {
                const float x = float(i) / rate;
                // After the held length the running release factor drops by e^−8 per second.
                if (x > length) rel *= release;
                float v = 0;
                for (int k = 0; k < 6; ++k) {
                    v += Sine(phase[k]) * amp[k];
                    phase[k] += step[k];
                    amp[k] *= decay[k];
                }
                // A 4 ms linear attack avoids a click at the note's start.
                t.Add(s0 + i, v * gain * std::min(1.0f, x / 0.004f) * rel, pan);
            }
            break;
        }
        case EInstrument::Bell: {
            const int n = static_cast<int>((length + 2.0f) * rate);
            for (int i = 0; i < n; ++i) {
                const float x = float(i) / rate;
                // Frequency-modulation index falls from 2.5 at e^−3x, so the modulator at 3.5 × f
                // colours the attack and the tone grows purer as it rings. Dividing by 2π turns
                // the index from radians into the cycles Sine takes.
                const float index = 2.5f * std::exp(-x * 3);
                const float v = Sine(f * x + index * Sine(3.5f * f * x) / (2 * kPi));
                t.Add(s0 + i, v * gain * env(x, 0.002f, 2.2f), pan);
            }
            break;
        }
        case EInstrument::Pad:
        case EInstrument::Strings: {
            // Pad swells in over 0.35 s, Strings over 0.12 s; both fade at e^−6 per second after
            // length.
            const float attack = ins == EInstrument::Pad ? 0.35f : 0.12f;
            const int n = static_cast<int>((length + 0.6f) * rate);
            // Two voices, one 0.3 % flat and one 0.4 % sharp, each of four harmonics, beat against
            // each other for a chorus.
            const float detunes[2] = {0.997f, 1.004f};
            float phase[2][4] = {};
            for (int i = 0; i < n; ++i) {
                const float x = float(i) / rate;
                const float e =
                    std::min(1.0f, x / attack) * (x > length ? std::exp(-(x - length) * 6) : 1.0f);
                // Strings alone get a 0.4 % vibrato at 5.5 Hz.
                const float vib = ins == EInstrument::Strings ? 1 + 0.004f * Sine(5.5f * x) : 1.0f;
                float v = 0;
                for (int d = 0; d < 2; ++d)
                    for (int k = 0; k < 4; ++k) {
                        // Harmonic k is offset by 0.13k cycles and weighted 1/(1.3(k + 1)).
                        v += Sine(phase[d][k] + k * 0.13f) / ((k + 1) * 1.3f);
                        phase[d][k] += f * detunes[d] * (k + 1) * vib / rate;
                    }
                // Halved because the two detuned voices are summed.
                t.Add(s0 + i, v * gain * e / 2, pan);
            }
            break;
        }
        case EInstrument::Bass: {
            const int n = static_cast<int>((length + 0.3f) * rate);
            for (int i = 0; i < n; ++i) {
                const float x = float(i) / rate;
                // A fast release of e^−20 per second after the held length.
                const float rel = x > length ? std::exp(-(x - length) * 20) : 1.0f;
                // Fundamental with its second and third harmonics at 0.35 and 0.1.
                const float v = Sine(f * x) + 0.35f * Sine(2 * f * x) + 0.1f * Sine(3 * f * x);
                t.Add(s0 + i, v * gain * env(x, 0.006f, 1.5f) * rel, pan);
            }
            break;
        }
        case EInstrument::Pluck: {  // Karplus-Strong with a deterministic burst
            // The delay line is rate / f samples, truncated: at 44100 Hz and 440 Hz that is 100
            // samples. It never drops below 2.
            const int period = std::max(2, static_cast<int>(rate / f));
            std::vector<float> ring(period);
            // The burst is seeded from the pitch (note × 7), so one pitch always starts from the
            // same noise.
            for (int i = 0; i < period; ++i) ring[i] = Noise(i, static_cast<uint32_t>(note * 7));
            const int n = static_cast<int>((length + 0.8f) * rate);
            float prev = 0;
            for (int i = 0; i < n; ++i) {
                const int k = i % period;
                const float v = ring[k];
                // Averaging each sample with the previous one and damping by 0.996 is a low-pass
                // in the loop, so high partials die first, as on a plucked string.
                ring[k] = 0.5f * (v + prev) * 0.996f;
                prev = v;
                const float x = float(i) / rate;
                t.Add(s0 + i, v * gain * (x > length ? std::exp(-(x - length) * 10) : 1.0f), pan);
            }
            break;
        }
        case EInstrument::Kick: {
            const int n = rate / 3;
            float phase = 0;
            for (int i = 0; i < n; ++i) {
                const float x = float(i) / rate;
                // The frequency sweeps from 135 Hz at the onset toward 45 Hz: at 0.1 s it is 45 +
                // 90e^−3 ≈ 49.5 Hz.
                phase += (45 + 90 * std::exp(-x * 30)) / rate;
                t.Add(s0 + i, Sine(phase) * gain * std::exp(-x * 9), pan);
            }
            break;
        }
        case EInstrument::Snare: {
            const int n = rate / 5;
            for (int i = 0; i < n; ++i) {
                const float x = float(i) / rate;
                const float v =
                    Noise(i, 3) * 0.7f * std::exp(-x * 22) + Sine(185 * x) * 0.4f * std::exp(-x * 30);
                t.Add(s0 + i, v * gain, pan);
            }
            break;
        }
        case EInstrument::Hat: {
            const int n = rate / 20;
            float prev = 0;
            for (int i = 0; i < n; ++i) {
                const float x = float(i) / rate;
                const float w = Noise(i, 5);
                // The difference of successive noise samples acts as a high-pass, leaving the
                // bright part.
                t.Add(s0 + i, (w - prev) * 0.5f * gain * std::exp(-x * 70), pan);
                prev = w;
            }
            break;
        }
    }
}

// Schroeder reverberation run twice around the circular buffer, so that its tail wraps as well.
void Reverb(CTrack& t, float wet) {
    // Delay lengths in samples at 44100 Hz: four combs in parallel, then two allpasses in series.
    const int combs[4] = {1557, 1617, 1491, 1422}, allp[2] = {225, 556};
    for (int ch = 0; ch < 2; ++ch) {
        std::vector<float>& x = ch ? t.r : t.l;
        const size_t n = x.size();
        std::vector<float> out(n, 0.0f);
        for (int c = 0; c < 4; ++c) {
            // Scaled to the track's rate, with 23 more samples on the right channel to decorrelate
            // the two sides. At 22050 Hz the first comb is 1557 × 22050 / 44100 = 778 samples on
            // the left and 801 on the right.
            const int d = combs[c] * t.rate / 44100 + ch * 23;
            std::vector<float> line(d, 0.0f);
            float lp = 0;
            // The first pass only fills the delay line. It primes the line with the loop's end, so
            // during the second pass the echoes from the end already sound at the start. Output is
            // taken from the second pass only.
            for (int pass = 0; pass < 2; ++pass)
                for (size_t i = 0; i < n; ++i) {
                    const float y = line[i % d];
                    // A one-pole low-pass in the feedback damps the highs on each round; with the
                    // 0.8 gain each echo is quieter and duller.
                    lp = y * 0.6f + lp * 0.4f;
                    line[i % d] = x[i] + lp * 0.8f;
                    if (pass == 1) out[i] += y * 0.25f;
                }
        }
        for (int a = 0; a < 2; ++a) {
            const int d = allp[a] * t.rate / 44100;
            std::vector<float> line(d, 0.0f);
            std::vector<float> tmp(n);
            for (int pass = 0; pass < 2; ++pass)
                for (size_t i = 0; i < n; ++i) {
                    const float b = line[i % d];
                    const float y = -out[i] + b;
                    // The allpass feeds back at 0.5. Its output, −input + delayed, spreads the
                    // echoes without colouring the spectrum.
                    line[i % d] = out[i] + b * 0.5f;
                    if (pass == 1) tmp[i] = y;
                }
            out.swap(tmp);
        }
        // The wet signal is added to the dry one in place, so the track keeps its full dry level.
        for (size_t i = 0; i < n; ++i) x[i] += out[i] * wet;
    }
}

// Normalises to the peak of both channels so that the loudest sample lands at gain × 32000; with
// gain 0.85 that is 27200. The 1e-6 floor keeps an all-silent buffer from dividing by zero. With
// r, samples are interleaved left then right.
std::vector<int16_t> ToPcm(const std::vector<float>& l, const std::vector<float>* r, float gain) {
    float peak = 1e-6f;
    for (float v : l) peak = std::max(peak, std::fabs(v));
    if (r)
        for (float v : *r) peak = std::max(peak, std::fabs(v));
    const float k = gain * 32000.0f / peak;
    std::vector<int16_t> pcm;
    pcm.reserve(l.size() * (r ? 2 : 1));
    for (size_t i = 0; i < l.size(); ++i) {
        pcm.push_back(static_cast<int16_t>(std::lround(l[i] * k)));
        if (r) pcm.push_back(static_cast<int16_t>(std::lround((*r)[i] * k)));
    }
    return pcm;
}

// Parses a letter A–G, an optional '#' or 'b', then an octave. "C4" gives 12 × 5 + 0 = 60, "A4"
// 69, "F#5" 12 × 6 + 5 + 1 = 78, "Bb3" 48 + 11 − 1 = 58.
float NoteNumber(const std::string& name) {
    static const int steps[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    int n = steps[name[0] - 'A'];
    size_t i = 1;
    if (i < name.size() && name[i] == '#') n += 1, ++i;
    if (i < name.size() && name[i] == 'b') n -= 1, ++i;
    return static_cast<float>(12 * (std::stoi(name.substr(i)) + 1) + n);
}

// A melody: "E5:2 D5 C5 r:0.5 ..." (beats after the colon, 1 by default; r is a rest).
void Melody(CTrack& t, EInstrument ins, float bpm, const std::string& text, float gain, float pan,
            float transpose = 0) {
    std::istringstream in(text);
    std::string tok;
    float beat = 0;
    while (in >> tok) {
        // "|" tokens are bar lines for the reader and take no time.
        if (tok == "|") continue;
        const size_t colon = tok.find(':');
        // "D5:0.5" lasts half a beat; a bare "D5" lasts one.
        const float len = colon == std::string::npos ? 1.0f : std::stof(tok.substr(colon + 1));
        const std::string name = tok.substr(0, colon);
        if (name != "r")
            Note(t, ins, beat * 60 / bpm, len * 60 / bpm * 0.92f, NoteNumber(name) + transpose, gain, pan);
        beat += len;
    }
}

// Chords, one per bar of four beats: "C4 E4 G4 / A3 C4 E4 / ...".
void Chords(CTrack& t, EInstrument ins, float bpm, const std::string& text, float gain, int pattern) {
    std::istringstream in(text);
    std::string bar;
    int b = 0;
    // Each '/'-separated piece is one four-beat bar, parsed into note numbers.
    while (std::getline(in, bar, '/')) {
        std::istringstream notes(bar);
        std::vector<float> chord;
        std::string n;
        while (notes >> n) chord.push_back(NoteNumber(n));
        // Bar b starts at b × 4 beats: at 112 bpm the second bar starts at 240 / 112 ≈ 2.14 s.
        const float t0 = b * 4 * 60 / bpm, beat = 60 / bpm;
        if (pattern == 0) {  // held
            for (size_t i = 0; i < chord.size(); ++i)
                Note(t, ins, t0, 4 * beat, chord[i], gain, -0.5f + float(i) / chord.size());
        } else {  // arpeggio in eighths
            for (int k = 0; k < 8; ++k) {
                // For a three-note chord, 3 % 4 = 3, so the fifth step uses chord[2] plus 12, the
                // top note an octave up. For a four-note chord it is the fourth note itself. Steps
                // past the chord's end are clamped to its last note and raised an octave.
                const int order[8] = {0, 1, 2, 1, 3 % int(chord.size() + 1), 2, 1, 2};
                const float note = chord[std::min<size_t>(order[k], chord.size() - 1)] +
                                   (order[k] >= int(chord.size()) ? 12 : 0);
                Note(t, ins, t0 + k * beat / 2, beat / 2, note, gain, (k % 2 ? 0.3f : -0.3f));
            }
        }
        // The bass plays the root an octave down for the first half of the bar. In the second half
        // it repeats the root in even bars and plays the fifth above (+7) in odd bars.
        Note(t, EInstrument::Bass, t0, 2 * beat, chord[0] - 12, gain * 1.4f, 0);
        Note(t, EInstrument::Bass, t0 + 2 * beat, 2 * beat, chord[0] - 12 + (b % 2 ? 7 : 0), gain * 1.2f, 0);
        ++b;
    }
}

void Drums(CTrack& t, float bpm, int bars, float gain) {
    const float beat = 60 / bpm;
    for (int b = 0; b < bars * 4; ++b) {
        // Kick on beats 1 and 3, snare on 2 and 4, with a hat on each off-beat panned right.
        Note(t, b % 2 ? EInstrument::Snare : EInstrument::Kick, b * beat, 0.1f, 0, gain, 0);
        Note(t, EInstrument::Hat, b * beat + beat / 2, 0.05f, 0, gain * 0.5f, 0.4f);
    }
}

void Music(COutput& out, const std::string& path, float bpm, int bars, const std::string& lead,
           EInstrument leadIns, const std::string& chords, EInstrument chordIns, int pattern, bool drums,
           float reverb) {
    // The track holds exactly the bars: 8 bars at 112 bpm is 32 × 60 / 112 ≈ 17.14 s. Melody,
    // chords and drums are rendered first, and reverb runs over their sum before normalising.
    CTrack t(44100, bars * 4 * 60 / bpm);
    Melody(t, leadIns, bpm, lead, 0.5f, 0.15f);
    Chords(t, chordIns, bpm, chords, 0.22f, pattern);
    if (drums) Drums(t, bpm, bars, 0.35f);
    Reverb(t, reverb);
    out.Sound(path, 2, 44100, ToPcm(t.l, &t.r, 0.85f), 0.2f);
}

// Effects are mono at 22050 Hz and wrap like music. A note whose tail outlasts seconds folds back
// onto the start of the effect.
void Effect(COutput& out, const std::string& path, float seconds, void (*draw)(CTrack&), float gain = 0.8f) {
    CTrack t(22050, seconds);
    draw(t);
    out.Sound(path, 1, 22050, ToPcm(t.l, nullptr, gain), 0.3f);
}

// Voices: a glottal pulse through three formant resonators per vowel, with noise for consonants.
struct CFormants {
    float f1, f2, f3;
};

// Formant frequencies in Hz for each vowel. Any other value, used for ん, falls to a neutral set.
CFormants VowelFormants(char v) {
    switch (v) {
        case 'a':
            return {850, 1600, 2900};
        case 'i':
            return {350, 2700, 3400};
        case 'u':
            return {400, 1400, 2700};
        case 'e':
            return {550, 2300, 3100};
        case 'o':
            return {500, 950, 2800};
        default:
            return {300, 1500, 2500};  // n
    }
}

struct CSyllable {
    char consonant;  // 0 none, 's' hiss, 't' stop, 'q' pause, 'n' nasal only
    char vowel;
};

// Decodes UTF-8 by hand and turns each kana into a consonant class and a vowel. Katakana is folded
// into hiragana first. Characters that match no rule are dropped without a syllable.
std::vector<CSyllable> KanaSyllables(const std::string& utf8) {
    // Rows of the syllabary (hiragana code points from U+3042) and their consonant class.
    static const std::u32string vowelsA = U"あかさたなはまやらわがざだばぱゃ",
                                vowelsI = U"いきしちにひみりぎじぢびぴ",
                                vowelsU = U"うくすつぬふむゆるぐずづぶぷゅ",
                                vowelsE = U"えけせてねへめれげぜでべぺ",
                                vowelsO = U"おこそとのほもよろをごぞどぼぽょ";
    std::vector<CSyllable> out;
    for (size_t i = 0; i < utf8.size();) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        char32_t cp = c;
        int len = 1;
        // A lead byte of 0xE0 or more is read as a three-byte sequence, the range holding kana and
        // Japanese punctuation.
        if (c >= 0xE0 && i + 2 < utf8.size()) {
            cp = ((c & 0x0F) << 12) | ((utf8[i + 1] & 0x3F) << 6) | (utf8[i + 2] & 0x3F);
            len = 3;
        } else if (c >= 0xC0 && i + 1 < utf8.size()) {
            cp = ((c & 0x1F) << 6) | (utf8[i + 1] & 0x3F);
            len = 2;
        }
        i += len;
        // The katakana block sits 0x60 above hiragana: ア U+30A2 becomes あ U+3042.
        if (cp >= 0x30A1 && cp <= 0x30F6) cp -= 0x60;  // katakana to hiragana
        // The sa, za and ha rows hiss and the ka, ta, ga, da, pa and ba rows stop; vowels and the
        // other rows are voiced throughout.
        auto consonantOf = [](char32_t k) -> char {
            static const std::u32string hiss = U"さしすせそざじずぜぞはひふへほ",
                                        stop =
                                            U"かきくけこたちつてとがぎぐげごだぢづでどぱぴぷぺぽばびぶべぼ";
            if (hiss.find(k) != std::u32string::npos) return 's';
            if (stop.find(k) != std::u32string::npos) return 't';
            return 0;
        };
        char v = 0;
        if (vowelsA.find(cp) != std::u32string::npos)
            v = 'a';
        else if (vowelsI.find(cp) != std::u32string::npos)
            v = 'i';
        else if (vowelsU.find(cp) != std::u32string::npos)
            v = 'u';
        else if (vowelsE.find(cp) != std::u32string::npos)
            v = 'e';
        else if (vowelsO.find(cp) != std::u32string::npos)
            v = 'o';
        if (v) {
            out.push_back({consonantOf(cp), v});
        } else if (cp == U'ん') {
            out.push_back({'n', 'n'});
        } else if (cp == U'ー' && !out.empty()) {
            // The long mark repeats the previous vowel; at the start of a line it is dropped.
            out.push_back({0, out.back().vowel});
        } else if (cp == U'っ' || cp == U'、' || cp == U'。' || cp == U'…' || cp == U'！' || cp == U'？') {
            // Small っ and the listed punctuation become silent pauses of one syllable.
            out.push_back({'q', 0});
        }
    }
    return out;
}

std::vector<float> Speak(const std::string& kana, float pitch, uint32_t seed) {
    const int rate = 22050;
    const float syl = 0.12f;
    const auto syllables = KanaSyllables(kana);
    // Room for 0.12 s per syllable plus 0.3 s. Syllables start after a 0.1 s lead-in, so 10
    // syllables fill 1.5 s, 33075 samples.
    std::vector<float> out(static_cast<size_t>((syllables.size() * syl + 0.3f) * rate), 0.0f);
    // A two-pole resonator at frequency f with bandwidth bw. Its pole radius is r = exp(−π·bw /
    // rate), and the (1 − r) factor keeps the gain near 1 at the peak.
    struct CResonator {
        float y1 = 0, y2 = 0;
        float Run(float x, float f, float bw, int rate) {
            const float r = std::exp(-kPi * bw / rate), c = 2 * r * std::cos(2 * kPi * f / rate);
            const float y = (1 - r) * x + c * y1 - r * r * y2;
            y2 = y1;
            y1 = y;
            return y;
        }
    } res[3];
    float phase = 0;
    CFormants cur = VowelFormants('a');
    // A line containing ？ rises in pitch toward its end.
    const bool question = kana.find("？") != std::string::npos;
    for (size_t s = 0; s < syllables.size(); ++s) {
        const CSyllable& y = syllables[s];
        const int start = static_cast<int>(0.1f * rate + s * syl * rate), n = static_cast<int>(syl * rate);
        // A pause keeps its time slot, since start counts every syllable, but writes nothing.
        if (y.consonant == 'q') continue;
        const CFormants target = VowelFormants(y.vowel);
        const float progress = float(s) / std::max<size_t>(1, syllables.size() - 1);
        // Pitch wobbles ±8 % from syllable to syllable by seed, falls 12 % over the line, and in a
        // question rises by 35 % × progress². The last syllable of a question at 300 Hz is about
        // 300 × 1.23 = 369 Hz before the wobble.
        const float f0 = pitch * (1.0f + 0.08f * std::sin(s * 1.7f + seed) - 0.12f * progress +
                                  (question ? 0.35f * progress * progress : 0.0f));
        for (int i = 0; i < n; ++i) {
            const float x = float(i) / n;
            // Formants glide 0.4 % of the way to the target each sample, a time constant of about
            // 250 samples, or 11 ms at 22050 Hz. Vowels therefore blend across syllable
            // boundaries.
            cur.f1 += (target.f1 - cur.f1) * 0.004f;
            cur.f2 += (target.f2 - cur.f2) * 0.004f;
            cur.f3 += (target.f3 - cur.f3) * 0.004f;
            phase += f0 / rate;
            phase -= std::floor(phase);
            // Glottal pulse: a squared half sine over the first 60 % of each cycle, flat after,
            // all shifted by −0.4.
            const float pulse = phase < 0.6f ? std::pow(std::sin(kPi * phase / 0.6f), 2.0f) - 0.4f : -0.4f;
            float src = pulse;
            // Each syllable ramps in over its first 12 % and out over its last 20 %.
            float amp = std::min(1.0f, x / 0.12f) * std::min(1.0f, (1 - x) / 0.2f);
            if (y.consonant && x < 0.25f) {
                const float noise = Noise(start + i, seed);
                // In the first quarter of the syllable noise replaces the pulse. For 's' it is
                // full hiss. Any other class, 't' and 'n' alike, is silent for 12 % as a closure,
                // then a softer burst. The envelope is set aside for this part.
                src = y.consonant == 's' ? noise * 0.8f : (x < 0.12f ? 0.0f : noise * 0.5f);
                amp = 1;
            }
            // ん is spoken at half level.
            if (y.vowel == 'n') amp *= 0.5f;
            const float v = res[0].Run(src, cur.f1, 90, rate) * 1.0f +
                            res[1].Run(src, cur.f2, 120, rate) * 0.6f +
                            res[2].Run(src, cur.f3, 180, rate) * 0.3f;
            out[start + i] += v * amp;
        }
    }
    return out;
}

void Voice(COutput& out, const std::string& path, const std::string& kana, float pitch, uint32_t seed) {
    const std::vector<float> v = Speak(kana, pitch, seed);
    out.Sound(path, 1, 22050, ToPcm(v, nullptr, 0.8f), 0.3f);
}

}  // namespace

void MakeSounds(COutput& out) {
    // Music loops (8 bars each). Track 1 is the theme; 2 daily life; 3 the night sky; 4 a secret;
    // 5 the ending.
    Music(out, "snd/bgm01.ogg", 112, 8,
          "E5:1.5 D5:0.5 C5 G4 | A4:1.5 B4:0.5 C5:2 | F5:1.5 E5:0.5 D5 C5 | D5:3 r | "
          "E5:1.5 D5:0.5 C5 E5 | A5:1.5 G5:0.5 E5:2 | F5 E5 D5 B4 | C5:3 r",
          EInstrument::Piano,
          "C4 E4 G4 / A3 C4 E4 / F3 A3 C4 / G3 B3 D4 / C4 E4 G4 / A3 C4 E4 / F3 A3 C4 / G3 B3 D4",
          EInstrument::Pluck, 1, true, 0.25f);
    Music(out, "snd/bgm02.ogg", 120, 8,
          "C5:0.5 D5:0.5 F5 F5:0.5 G5:0.5 A5 | G5:0.5 F5:0.5 D5:3 | Bb4:0.5 C5:0.5 D5 D5:0.5 F5:0.5 G5 | "
          "F5:4 | "
          "C5:0.5 D5:0.5 F5 A5:0.5 G5:0.5 F5 | G5:0.5 A5:0.5 C6:3 | Bb5:0.5 A5:0.5 G5 F5 D5 | F5:3 r",
          EInstrument::Pluck,
          "F3 A3 C4 / D3 F3 A3 / Bb3 D4 F4 / C4 E4 G4 / F3 A3 C4 / D3 F3 A3 / Bb3 D4 F4 / C4 E4 G4",
          EInstrument::Piano, 1, true, 0.2f);
    Music(out, "snd/bgm03.ogg", 100, 8,
          "E5:3 B4 | C5:2 D5:2 | E5:3 G5 | F#5:4 | E5:3 B4 | C5:2 A4:2 | B4:3 D5 | E5:4", EInstrument::Bell,
          "A3 C4 E4 / F3 A3 C4 / C4 E4 G4 / D4 F#4 A4 / A3 C4 E4 / F3 A3 C4 / G3 B3 D4 / E3 G#3 B3",
          EInstrument::Pad, 0, false, 0.45f);
    Music(out, "snd/bgm04.ogg", 96, 8,
          "D5:0.5 r:0.5 F5:0.5 r:0.5 E5:2 | C#5:0.5 r:0.5 E5:0.5 r:0.5 D5:2 | Bb4:2 A4:2 | r:4 | "
          "D5:0.5 r:0.5 F5:0.5 r:0.5 A5:2 | G5:0.5 r:0.5 F5:0.5 r:0.5 E5:2 | F5:2 E5:2 | D5:4",
          EInstrument::Pluck,
          "D3 F3 A3 / A2 C#3 E3 / Bb2 D3 F3 / A2 C#3 E3 / D3 F3 A3 / C3 E3 G3 / Bb2 D3 F3 / A2 C#3 E3",
          EInstrument::Strings, 0, false, 0.3f);
    Music(out, "snd/bgm05.ogg", 104, 8,
          "B4 D5 G5:2 | F#5 E5 D5:2 | C5 E5 A5:2 | G5:3 r | B4 D5 G5:2 | A5 B5 C6:2 | B5 A5 G5 F#5 | G5:4",
          EInstrument::Piano,
          "G3 B3 D4 / D3 F#3 A3 / C3 E3 G3 / D3 F#3 A3 / G3 B3 D4 / A3 C4 E4 / D3 F#3 A3 / G3 B3 D4",
          EInstrument::Strings, 0, false, 0.4f);

    // System sounds.
    Effect(out, "snd/sys/se00.ogg", 1.4f, [](CTrack& t) {
        const float notes[4] = {84, 88, 91, 96};
        for (int i = 0; i < 4; ++i) Note(t, EInstrument::Bell, i * 0.07f, 0.3f, notes[i], 0.5f, 0);
    });
    Effect(
        out, "snd/sys/se01.ogg", 0.12f, [](CTrack& t) { Note(t, EInstrument::Bell, 0, 0.05f, 98, 0.3f, 0); },
        0.4f);
    Effect(
        out, "snd/sys/se02.ogg", 0.6f,
        [](CTrack& t) {
            Note(t, EInstrument::Bell, 0, 0.1f, 91, 0.5f, 0);
            Note(t, EInstrument::Bell, 0.08f, 0.2f, 96, 0.5f, 0);
        },
        0.6f);
    Effect(
        out, "snd/sys/se03.ogg", 0.08f,
        [](CTrack& t) { Note(t, EInstrument::Pluck, 0, 0.03f, 100, 0.3f, 0); }, 0.35f);
    Effect(
        out, "snd/sys/se04.ogg", 0.25f, [](CTrack& t) { Note(t, EInstrument::Pluck, 0, 0.1f, 88, 0.5f, 0); },
        0.5f);
    // The heroines' values: a tick per point counted (se06 trust, se07 neta), a rise of a trust level
    // (se05) and a special place opened by neta (se09).
    Effect(
        out, "snd/sys/se05.ogg", 0.7f,
        [](CTrack& t) {
            const float notes[3] = {84, 88, 91};
            for (int i = 0; i < 3; ++i) Note(t, EInstrument::Bell, i * 0.08f, 0.3f, notes[i], 0.5f, 0);
        },
        0.6f);
    Effect(
        out, "snd/sys/se06.ogg", 0.06f, [](CTrack& t) { Note(t, EInstrument::Pluck, 0, 0.03f, 96, 0.3f, 0); },
        0.3f);
    Effect(
        out, "snd/sys/se07.ogg", 0.06f, [](CTrack& t) { Note(t, EInstrument::Pluck, 0, 0.03f, 91, 0.3f, 0); },
        0.3f);
    Effect(
        out, "snd/sys/se09.ogg", 0.9f,
        [](CTrack& t) {
            Note(t, EInstrument::Bell, 0, 0.2f, 91, 0.5f, 0);
            Note(t, EInstrument::Bell, 0.12f, 0.5f, 98, 0.5f, 0);
        },
        0.6f);
    Voice(out, "snd/sys/voi00.ogg", "とべる、ぷろじぇくと！", 290, 1);
    Voice(out, "snd/sys/voi01.ogg", "ぼいすは、このくらい？", 300, 2);
    // 11025 zero samples: half a second of silence at 22050 Hz.
    out.Sound("effect/mute.ogg", 1, 22050, std::vector<int16_t>(11025, 0), 0.1f);

    // The story's effects.
    Effect(out, "snd/se/chime.ogg", 5.5f, [](CTrack& t) {
        const float tune[8] = {64, 60, 62, 55, 55, 62, 64, 60};
        // The tune is raised an octave by +12.
        for (int i = 0; i < 8; ++i) Note(t, EInstrument::Bell, i * 0.6f, 0.5f, tune[i] + 12, 0.5f, 0);
    });
    Effect(out, "snd/se/door.ogg", 0.8f, [](CTrack& t) {
        float lp = 0;
        for (int i = 0; i < static_cast<int>(0.7f * t.rate); ++i) {
            const float x = float(i) / t.rate;
            // Low-passed noise whose coefficient rises from 0.05 to 0.12 over 0.7 s, so it
            // brightens as it goes. A half-sine swell and a 31 Hz wobble shape it, and a kick at
            // 0.66 s adds the thud.
            lp += (Noise(i, 9) - lp) * (0.05f + 0.1f * x);
            t.Add(i, lp * std::sin(kPi * x / 0.7f) * (0.7f + 0.3f * Sine(31 * x)), 0);
        }
        Note(t, EInstrument::Kick, 0.66f, 0.1f, 0, 0.4f, 0);
    });
    Effect(
        out, "snd/se/wave.ogg", 6.0f,
        [](CTrack& t) {
            float lp = 0;
            const int n = static_cast<int>(t.Len());
            for (int i = 0; i < n; ++i) {
                const float x = float(i) / n;  // one swell per loop, so the loop joins
                // A coefficient of 0.08 keeps the noise dark and rumbling; the swell term varies
                // from 0.25 to 1.
                lp += (Noise(i, 13) - lp) * 0.08f;
                t.Add(i, lp * (0.25f + 0.75f * std::pow(std::sin(kPi * x), 2.0f)), 0);
            }
        },
        0.6f);
    Effect(out, "snd/se/sparkle.ogg", 2.0f, [](CTrack& t) {
        // Twelve bell notes 0.05 s apart; the pitches step by 5 mod 17 above 84: 84, 89, 94, 99,
        // then 87.
        for (int i = 0; i < 12; ++i) Note(t, EInstrument::Bell, i * 0.05f, 0.1f, 84 + (i * 5) % 17, 0.3f, 0);
    });
    Effect(out, "snd/se/step.ogg", 1.4f, [](CTrack& t) {
        // Four kicks 0.3 s apart.
        for (int i = 0; i < 4; ++i) Note(t, EInstrument::Kick, i * 0.3f, 0.1f, 0, 0.5f, 0);
    });

    // Voices: a few lines of each heroine, spoken by the formant synthesizer.
    struct CVoice {
        const char* path;
        const char* kana;
        float pitch;
    };
    const CVoice voices[] = {
        {"voice/mat_0001.ogg", "おはよー！きょうもいいてんきだね！", 300},
        {"voice/mat_0002.ogg", "ねえ、いっしょにほしをみよう？", 310},
        {"voice/sio_0001.ogg", "……しずかにしてください。ここはとしょしつです。", 240},
        {"voice/sio_0002.ogg", "すいせいは、ななじゅうねんにいちどしかこないんです。", 235},
        {"voice/yos_0001.ogg", "えへへ、ぶしつのそうじ、てつだってくれるの？", 330},
        {"voice/yos_0002.ogg", "きれい……まるで、ゆめみたい。", 320},
        {"voice/nag_0001.ogg", "せんぱい、おそいですよ！", 350},
        {"voice/nag_0002.ogg", "わたし、ずっとこのそらをまってたんです。", 345},
    };
    uint32_t seed = 10;
    // Seeds 10 to 17 give each line its own pitch wobble and consonant noise.
    for (const CVoice& v : voices) Voice(out, v.path, v.kana, v.pitch, seed++);

    // Track 10, the ending theme under the staff roll: a slow song on the piano over strings.
    Music(out, "snd/bgm10.ogg", 80, 8,
          "E5:1.5 G5:0.5 C6:2 | B5 A5 G5:2 | A5:1.5 G5:0.5 E5 D5 | E5:3 r | "
          "C5 D5 E5 G5 | A5:1.5 C6:0.5 B5:2 | A5 G5 E5 D5 | C5:4",
          EInstrument::Piano,
          "C4 E4 G4 / G3 B3 D4 / A3 C4 E4 / E3 G3 B3 / F3 A3 C4 / F3 A3 D4 / G3 B3 D4 / C4 E4 G4",
          EInstrument::Strings, 0, false, 0.5f);
    // The hiss of the notice screen's televisions: white noise, a little softened, as a seamless loop.
    Effect(
        out, "snd/sys/noise.ogg", 2.0f,
        [](CTrack& t) {
            float lp = 0;
            const int n = static_cast<int>(t.Len());
            for (int i = 0; i < n; ++i) {
                // A coefficient of 0.6 follows the noise closely, so it is only slightly softened.
                lp += (Noise(i, 77) - lp) * 0.6f;
                t.Add(i, 0.5f * lp, 0);
            }
        },
        0.5f);
}
