// Square-wave tones through SDL audio, played one after the other.
#pragma once

#include <SDL.h>

#include <deque>
#include <mutex>

namespace kestra {

class SdlAudio {
 public:
  // Opens the audio device; ok() is false when there is none (tones are then silent).
  SdlAudio();
  ~SdlAudio();
  bool ok() const { return device_ != 0; }
  void play(int frequency, int ticks);

 private:
  static void callback(void* self, Uint8* stream, int len);
  void fill(float* out, int samples);

  struct Note {
    int frequency;
    long samplesLeft;
  };
  SDL_AudioDeviceID device_ = 0;
  int rate_ = 44100;
  std::mutex mutex_;
  std::deque<Note> notes_;
  double phase_ = 0;
};

}  // namespace kestra
