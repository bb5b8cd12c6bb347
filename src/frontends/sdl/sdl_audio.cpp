/*
 * Queues tones as sample counts and turns them into a square wave when SDL asks for data. play
 * adds notes on the caller's thread and fill uses them up on SDL's audio thread, so both hold
 * mutex_ while they touch notes_.
 */
#include "frontends/sdl/sdl_audio.h"

#include <cstring>

namespace kestra {

SdlAudio::SdlAudio() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
  SDL_AudioSpec want{}, have{};
  want.freq = 44100;
  want.format = AUDIO_F32SYS;
  want.channels = 1;
  want.samples = 512;
  want.callback = &SdlAudio::callback;
  want.userdata = this;
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device_ == 0) return;
  rate_ = have.freq;
  // SDL opens a device paused; the callback runs only after this.
  SDL_PauseAudioDevice(device_, 0);
}

SdlAudio::~SdlAudio() {
  if (device_ != 0) SDL_CloseAudioDevice(device_);
}

void SdlAudio::play(int frequency, int ticks) {
  if (device_ == 0 || ticks <= 0) return;
  // At 18.2 ticks a second and 44100 samples a second, one tick is 2423 samples.
  const long samples = static_cast<long>(rate_ * (ticks / 18.2));
  std::lock_guard<std::mutex> lock(mutex_);
  notes_.push_back({frequency, samples});
}

void SdlAudio::callback(void* self, Uint8* stream, int len) {
  static_cast<SdlAudio*>(self)->fill(reinterpret_cast<float*>(stream), len / static_cast<int>(sizeof(float)));
}

void SdlAudio::fill(float* out, int samples) {
  std::lock_guard<std::mutex> lock(mutex_);
  for (int i = 0; i < samples; ++i) {
    while (!notes_.empty() && notes_.front().samplesLeft <= 0) notes_.pop_front();
    if (notes_.empty()) {
      std::memset(out + i, 0, sizeof(float) * static_cast<size_t>(samples - i));
      // The next tone after a silence starts at the beginning of a wave.
      phase_ = 0;
      return;
    }
    Note& n = notes_.front();
    phase_ += static_cast<double>(n.frequency) / rate_;
    if (phase_ >= 1.0) phase_ -= 1.0;
    out[i] = phase_ < 0.5 ? 0.12f : -0.12f;
    --n.samplesLeft;
  }
}

}  // namespace kestra
