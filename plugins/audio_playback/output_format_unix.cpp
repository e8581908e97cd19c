#include "audio_playback/output_format.h"

namespace audio_output {

std::optional<QAudioFormat> sharedModeFormat() { return std::nullopt; }

}  // namespace audio_output
