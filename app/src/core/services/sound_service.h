// The one audio player of the process, looping the order alert through the audio plugin.
#pragma once

#include <QCoro/QCoroTask>

#include <optional>

class SoundService {
 public:
  static QCoro::Task<> initializeSoundService();
  static QCoro::Task<> init();
  // Loops "assets/noti.mp3" from its start; makes a new player when there is none.
  static QCoro::Task<> playSound();
  static QCoro::Task<> stopSound();
  static QCoro::Task<> disposeSound();

  static bool hasPlayer();

 private:
  static QCoro::Task<> createPlayer();
};
