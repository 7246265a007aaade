#pragma once
// The clock of a headless run: it stands still while a scene change loads its content on background
// threads, so a run's frame counts and scripted times are the same however fast the machine loads.
namespace Kovo::App {

// True while a scene change is under way: run the frame with no time passing, and do not count it.
bool HeadlessClockHeld();

}  // namespace Kovo::App
