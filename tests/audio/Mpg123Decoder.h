// A sound decoder for the software mixer on this machine: libmpg123 decoding the game's mp3
// files (read through FileUtils) into 16-bit PCM at their own rate. It stands where the phone's
// media decoder stands, so the mixer is tested here with the game's real sounds.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#pragma once

#include "eng/audio/SoftwareMixer.h"

namespace tc::test {

class Mpg123Decoder final : public eng::SoundDecoder {
  public:
    Result decode(const std::string& file, eng::PcmSound& out, std::string& why) override;
};

}  // namespace tc::test
