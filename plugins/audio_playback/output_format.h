// The one format in which the system mixes what the programs play, where it has one.
#pragma once

#include <QAudioDevice>
#include <QAudioFormat>

#include <optional>

namespace audio_output {

// On Windows the shared-mode mix format of the default output (what the system converts every
// stream to): PCM made in it plays without a converter of Qt's between. Elsewhere nothing.
std::optional<QAudioFormat> sharedModeFormat();

// The sound system still has this output. Qt 6.4's PulseAudio list keeps outputs that went
// while the sound server restarted, and opening a stream on one never returns: on Linux the
// server is asked first. Elsewhere true.
bool reachable(const QAudioDevice& device);

}  // namespace audio_output
