// The sound the browser plays when it blocks a pop-up (wav/pop-up_block.wav): a short, soft
// two-note blip falling a fifth (E6 to A5), sine tones with a touch of the octave above, a quick
// attack and a smooth fade, so it says "stopped" without startling. 16-bit mono PCM, 44.1 kHz.
#include "ArtKit.h"

#include <QByteArray>
#include <QtEndian>

#include <cmath>

namespace {

constexpr int kRate = 44100;

void put16(QByteArray &out, quint16 v)
{
    char b[2];
    qToLittleEndian(v, b);
    out.append(b, 2);
}

void put32(QByteArray &out, quint32 v)
{
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}

// One note: `seconds` long at `hz`, shaped by a 6 ms attack and an exponential fade.
void note(std::vector<double> &samples, double hz, double seconds, double gain)
{
    const int n = int(seconds * kRate);
    const int attack = int(0.006 * kRate);
    for (int i = 0; i < n; ++i) {
        const double t = double(i) / kRate;
        const double rise = i < attack ? double(i) / attack : 1.0;
        const double fade = std::exp(-t * 18.0) * (1.0 - double(i) / n);
        const double tone = std::sin(2 * M_PI * hz * t) + 0.22 * std::sin(4 * M_PI * hz * t);
        samples.push_back(gain * rise * fade * tone);
    }
}

QByteArray wav(const std::vector<double> &samples)
{
    QByteArray pcm;
    for (const double s : samples)
        put16(pcm, quint16(qint16(std::lround(std::clamp(s, -1.0, 1.0) * 32767.0))));
    QByteArray out("RIFF");
    put32(out, quint32(36 + pcm.size()));
    out += "WAVEfmt ";
    put32(out, 16);        // format chunk size
    put16(out, 1);         // PCM
    put16(out, 1);         // mono
    put32(out, kRate);     // samples per second
    put32(out, kRate * 2); // bytes per second
    put16(out, 2);         // bytes per frame
    put16(out, 16);        // bits per sample
    out += "data";
    put32(out, quint32(pcm.size()));
    out += pcm;
    return out;
}

} // namespace

ARTKIT_DRAWING(popup_sound)
{
    std::vector<double> samples;
    note(samples, 1318.5, 0.075, 0.42); // E6
    note(samples, 880.0, 0.16, 0.45);   // A5
    samples.insert(samples.end(), size_t(0.02 * kRate), 0.0);
    ArtKit::saveBytes(wav(samples), QStringLiteral("wav/pop-up_block.wav"));
}
