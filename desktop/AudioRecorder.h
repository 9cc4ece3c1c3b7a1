// Hearing the game in tests: `--audio-out FILE.wav` plays the game's sound through the phone's
// software mixer (SoftwareMixer.h, its fades and limiter included) and writes the mix, 16-bit
// stereo at 44.1 kHz, into a WAV file instead of a sound card.
//   - Mpg123Decoder decodes the game's MP3 files (read through FileUtils) with libmpg123,
//     gapless (the encoder's delay and padding trimmed), standing where the phone's media
//     decoder stands.
//   - WavRecorder is the mixer's output. It pulls no frames on its own: the host calls
//     advanceTo(t) at the start of every frame with the clock the game runs on (virtual when
//     headless, the wall clock in a window), so a sound started in a frame starts in the file
//     at that frame's time. While the output is held (the game in the background) the file
//     gets silence, so it stays on the clock. The file is written as "FILE.tmpPID" beside the
//     target and renamed over it when the recording ends (close() or destruction): a reader
//     never sees half a file, and nothing is written through a link.
// Main thread only.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "eng/audio/SoftwareMixer.h"

namespace desktop {

class Mpg123Decoder final : public eng::SoundDecoder {
  public:
    Result decode(const std::string& file, eng::PcmSound& out, std::string& why) override;
};

class WavRecorder final : public eng::AudioOutput {
  public:
    /// A recorder for path; nothing is written before start().
    explicit WavRecorder(std::string path);
    ~WavRecorder() override;
    WavRecorder(const WavRecorder&) = delete;
    WavRecorder& operator=(const WavRecorder&) = delete;

    /// Checks that path can be written (its folder exists, nothing but a regular file is
    /// there); false with why otherwise.
    static bool canWrite(const std::string& path, std::string& why);

    bool start(int rate, Pull pull) override;
    void stop() override;
    void setHeld(bool held) override { held_ = held; }

    /// Mixes and writes every frame up to `seconds` on the run's clock (a time at or before
    /// the last one does nothing).
    void advanceTo(double seconds);
    /// Frames written so far.
    uint64_t frames() const { return written_; }

  private:
    void writeHeader(uint32_t dataBytes);
    bool finish();

    std::string path_, tmp_;
    FILE* file_ = nullptr;
    Pull pull_;
    int rate_ = 44100;
    bool held_ = false;
    bool failed_ = false;
    uint64_t written_ = 0;
    std::vector<int16_t> buffer_;
};

}  // namespace desktop
