#include "audio_playback/output_format.h"

#include <pulse/simple.h>

namespace audio_output {

std::optional<QAudioFormat> sharedModeFormat() { return std::nullopt; }

bool reachable(const QAudioDevice& device) {
  // A stream of our own on that output, opened and closed at once: the server refuses it when
  // the output is gone.
  const pa_sample_spec spec{PA_SAMPLE_S16LE, 48000, 2};
  int error = 0;
  pa_simple* probe = pa_simple_new(nullptr, "restaurant", PA_STREAM_PLAYBACK, device.id().constData(), "probe", &spec,
                                   nullptr, nullptr, &error);
  if (!probe) return false;
  pa_simple_free(probe);
  return true;
}

}  // namespace audio_output
