#pragma once
// The desktop's stand-in of "android.widget.Toast": makeText(context, text, duration) makes a toast and
// show() puts it on screen above every scene (platform/ui/toast_overlay.h) for its duration, from any
// thread, as Android's toasts may be shown from the interface thread while the game runs on its own.
#include "platform/android/files/java_object.h"

namespace Platform {

// Android's toast durations: LENGTH_SHORT (0) shows for 2 seconds, LENGTH_LONG (1) for 3.5.
constexpr std::int32_t kToastLengthShort = 0;
constexpr std::int32_t kToastLengthLong = 1;
double ToastSeconds(std::int32_t duration);

// Registers "android.widget.Toast" (static makeText, fields LENGTH_SHORT and LENGTH_LONG).
void RegisterToastClass();

}  // namespace Platform
