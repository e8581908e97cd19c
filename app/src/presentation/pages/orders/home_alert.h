// The dashboard's hold on the one alert player. Playing, silencing and releasing run one
// after the other in the order they were asked for, none awaited by its caller: a silencing
// asked for after a play can never be overtaken by that play's slower start, and a released
// player (a dashboard that left the navigator) is gone before the next dashboard first plays.
#pragma once

#include <QCoro/QCoroTask>

#include <functional>

namespace home_alert {

// Loops the alert.
void play();
// Clears the desktop notifications, then stops the sound; a failure to clear them is
// printed and the sound still stops. `clearNotifications` replaces the clearing (tests).
void silence(std::function<QCoro::Task<>()> clearNotifications = {});
// Stops the alert and releases the player.
void release();

// Operations asked for and not finished yet (tests).
int pending();

}  // namespace home_alert
