/*
 * Mixes playing sounds into 16-bit output, writing the same value to each channel. Play puts a
 * sound in a voice slot; for each frame Mix glides the bus gains, sums what Next returns for the
 * active voices and passes the sum through Limit. Voices point at the caller's sample vectors,
 * which must outlive playback. Nothing here locks, so callers must keep Play, SetBusGain and Mix
 * from overlapping.
 */
#include "engine/audio/Mixer.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

size_t BusIndex(Mixer::Bus bus) {
    return bus == Mixer::Bus::Music ? 0 : 1;
}

// The per-sample factor of a one-pole glide that covers most of the way in `seconds`.
float Glide(double seconds, int rate) {
    // After `seconds` about 63% of the distance is covered: 0.005 s at 44100 Hz is 220.5 frames, a
    // factor of about 0.0045.
    return static_cast<float>(1.0 - std::exp(-1.0 / (seconds * rate)));
}

}  // namespace

Mixer::Mixer(int outputRate)
    : outputRate_(std::max(outputRate, 1)),
      busGlide_(Glide(0.005, outputRate_)),
      release_(Glide(0.08, outputRate_)),
      // Settles within the look-ahead; whatever is left the final clamp takes.
      attack_(static_cast<float>(1.0 - std::exp(-5.0 / kLookAhead))) {
    // A need of 1 means no reduction, so the empty look-ahead does not pull the gain down at the
    // start.
    need_.fill(1.0f);
}

void Mixer::Play(const std::vector<int16_t>& samples, int sampleRate, float gain, float pitch, Bus bus) {
    if (samples.empty() || sampleRate <= 0) return;
    if (!std::isfinite(pitch) || pitch <= 0.0f) pitch = 1.0f;
    pitch = std::clamp(pitch, 0.25f, 4.0f);
    gain = std::isfinite(gain) ? std::clamp(gain, 0.0f, 1.0f) : 1.0f;

    if (bus == Bus::Music) {
        for (Voice& v : voices_) {
            // Voices already fading are skipped, as resetting fadeLeft would make them jump back
            // to full level.
            if (v.samples && v.bus == Bus::Music && v.fadeLeft < 0) v.fadeLeft = kFadeFrames;
        }
    } else {
        // Sounding leaves out fading voices, so each pass lowers the count by one and the loop
        // ends.
        while (Sounding(Bus::Effects) >= kEffectVoices) {
            Voice* oldest = nullptr;
            for (Voice& v : voices_) {
                if (v.samples && v.bus == Bus::Effects && v.fadeLeft < 0 &&
                    (!oldest || v.order < oldest->order))
                    oldest = &v;
            }
            oldest->fadeLeft = kFadeFrames;
        }
    }
    // The step is source samples per output frame: a 22050 Hz sound at pitch 1 on a 44100 Hz
    // output advances 0.5. A fadeLeft of -1 means not fading.
    Voice* slot = FreeSlot();
    *slot =
        Voice{&samples, 0.0, static_cast<double>(pitch) * sampleRate / outputRate_, gain, bus, -1, ++played_};

    // Fading voices count here, so the peak can exceed kEffectVoices.
    int effects = 0;
    for (const Voice& v : voices_) effects += v.samples && v.bus == Bus::Effects;
    peakEffects_ = std::max(peakEffects_, effects);
}

Mixer::Voice* Mixer::FreeSlot() {
    Voice* quietest = nullptr;
    for (Voice& v : voices_) {
        if (!v.samples) return &v;
        // At most kEffectVoices + 1 voices are not fading, so a slot that fades is always there.
        if (v.fadeLeft >= 0 && (!quietest || v.fadeLeft < quietest->fadeLeft)) quietest = &v;
    }
    return quietest;
}

void Mixer::SetBusGain(Bus bus, float gain) {
    // Only the target changes; Mix glides towards it, which avoids a click.
    busTarget_[BusIndex(bus)] = std::isfinite(gain) ? std::clamp(gain, 0.0f, 1.0f) : 1.0f;
}

int Mixer::Sounding(Bus bus) const {
    int count = 0;
    for (const Voice& v : voices_) count += v.samples && v.bus == bus && v.fadeLeft < 0;
    return count;
}

// Needs a voice with samples and a position inside them. Reads between two neighbours: position
// 2.25 between 100 and 200 gives 125. Past the last sample, music blends into its first and an
// effect into silence.
float Mixer::Next(Voice& v) {
    const std::vector<int16_t>& s = *v.samples;
    const size_t size = s.size();
    const size_t i = static_cast<size_t>(v.position);
    const double frac = v.position - static_cast<double>(i);
    const bool loops = v.bus == Bus::Music;
    const double a = s[i];
    const double b = i + 1 < size ? s[i + 1] : loops ? s[0] : 0.0;
    float value = static_cast<float>((a + (b - a) * frac) / 32767.0) * v.gain;

    if (v.fadeLeft >= 0) {
        value *= static_cast<float>(v.fadeLeft) / kFadeFrames;
        if (--v.fadeLeft < 0) v.samples = nullptr;
    }
    v.position += v.step;
    if (v.position >= static_cast<double>(size)) {
        if (loops) {
            // Keeping the overshoot, rather than restarting at 0, stops the loop from drifting.
            v.position -= static_cast<double>(size);
        } else {
            v.samples = nullptr;
        }
    }
    return value;
}

// Returns the sample from kLookAhead calls ago, so the gain can start falling before a peak
// leaves. A level of twice kCeiling needs a gain of 0.5.
float Mixer::Limit(float x) {
    delayed_[static_cast<size_t>(head_)] = x;
    const float level = std::abs(x);
    need_[static_cast<size_t>(head_)] = level > kCeiling ? kCeiling / level : 1.0f;
    head_ = (head_ + 1) % (kLookAhead + 1);
    // The slot after the newest holds the oldest sample: the one that leaves now.
    const size_t oldest = static_cast<size_t>(head_);

    const float target = *std::min_element(need_.begin(), need_.end());
    gain_ += (target - gain_) * (target < gain_ ? attack_ : release_);
    // The glide may not have arrived yet, so the outgoing sample's own need caps the gain.
    const float gain = std::min(gain_, need_[oldest]);
    lowestGain_ = std::min(lowestGain_, gain);
    return delayed_[oldest] * gain;
}

void Mixer::Mix(int16_t* out, int frames, int channels) {
    for (int frame = 0; frame < frames; ++frame) {
        for (size_t b = 0; b < busGain_.size(); ++b) busGain_[b] += (busTarget_[b] - busGain_[b]) * busGlide_;
        float sum = 0.0f;
        for (Voice& v : voices_) {
            if (!v.samples) continue;
            const float gain = busGain_[BusIndex(v.bus)];
            sum += Next(v) * gain;
        }
        const float limited = Limit(sum);
        // Clamping before the conversion keeps the value within ±32767, so the int16_t cast cannot
        // wrap.
        const long value = std::lround(std::clamp(limited, -1.0f, 1.0f) * 32767.0f);
        for (int c = 0; c < channels; ++c) *out++ = static_cast<int16_t>(value);
    }
}

}  // namespace engine
