/*
 * Asks Windows' audio endpoint API for the mix format of the default output and translates it into
 * a QAudioFormat. The COM calls form one chain, each needing the interface the one before it
 * delivered, so the first failure ends it and the answer stays empty. A small holder releases the
 * interface it was given. The output check answers true without asking the system.
 */
#include "audio_playback/output_format.h"

#include <windows.h>
#include <audioclient.h>
#include <mmdeviceapi.h>
#include <mmreg.h>

namespace audio_output {

namespace {

template <typename T>
struct Released {
  T* p = nullptr;
  ~Released() {
    if (p) p->Release();
  }
};

}  // namespace

std::optional<QAudioFormat> sharedModeFormat() {
  // COM is the host's (a single-threaded apartment on this thread); start it where it is not.
  const HRESULT started = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  Released<IMMDeviceEnumerator> devices;
  Released<IMMDevice> device;
  Released<IAudioClient> client;
  WAVEFORMATEX* mix = nullptr;
  std::optional<QAudioFormat> format;
  if (SUCCEEDED(CoCreateInstance(__uuidof(MMDeviceEnumerator), nullptr, CLSCTX_ALL, __uuidof(IMMDeviceEnumerator),
                                 reinterpret_cast<void**>(&devices.p))) &&
      SUCCEEDED(devices.p->GetDefaultAudioEndpoint(eRender, eConsole, &device.p)) &&
      SUCCEEDED(device.p->Activate(__uuidof(IAudioClient), CLSCTX_ALL, nullptr, reinterpret_cast<void**>(&client.p))) &&
      SUCCEEDED(client.p->GetMixFormat(&mix)) && mix) {
    bool isFloat = mix->wFormatTag == WAVE_FORMAT_IEEE_FLOAT;
    // The sub-format of an extensible format is the plain format's tag in a fixed GUID.
    if (mix->wFormatTag == WAVE_FORMAT_EXTENSIBLE && mix->cbSize >= 22)
      isFloat = reinterpret_cast<const WAVEFORMATEXTENSIBLE*>(mix)->SubFormat.Data1 == WAVE_FORMAT_IEEE_FLOAT;
    QAudioFormat f;
    f.setSampleRate(int(mix->nSamplesPerSec));
    f.setChannelCount(int(mix->nChannels));
    // Width and tag together pick the Qt type: 32 bits tagged float gives Float, any other 32 bits
    // Int32. A 24-bit mix matches no branch, leaves the sample format unknown, fails isValid and
    // so yields an empty result.
    if (isFloat && mix->wBitsPerSample == 32)
      f.setSampleFormat(QAudioFormat::Float);
    else if (mix->wBitsPerSample == 32)
      f.setSampleFormat(QAudioFormat::Int32);
    else if (mix->wBitsPerSample == 16)
      f.setSampleFormat(QAudioFormat::Int16);
    else if (mix->wBitsPerSample == 8)
      f.setSampleFormat(QAudioFormat::UInt8);
    if (f.isValid()) format = f;
    CoTaskMemFree(mix);
  }
  if (SUCCEEDED(started)) CoUninitialize();
  return format;
}

bool reachable(const QAudioDevice&) { return true; }

}  // namespace audio_output
