// The one format in which the system mixes what the programs play, where it has one.
#pragma once

#include <QAudioFormat>

#include <optional>

namespace audio_output {

// On Windows the shared-mode mix format of the default output (what the system converts every
// stream to): PCM made in it plays without a converter of Qt's between. Elsewhere nothing.
std::optional<QAudioFormat> sharedModeFormat();

}  // namespace audio_output
