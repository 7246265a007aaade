#pragma once
// The game's order of steps within a frame's updates, in one place. The frame loop (Platform::World::
// RunFrame) runs the per-frame hooks of lower orders first and those of one order in the order their
// components woke (Platform::Component::SetUpdateOrder). Each class named here takes its order when it is
// made, so the order holds in every scene, test and benchmark, whatever a builder creates first.
namespace Kovo::FrameOrder {

// 1. The song clock: the music player adds the frame's duration to the clock every later step reads.
inline constexpr int kSongClock = -200;
// 2. The engine, at this frame's clock: spawns the notes due, moves the camera, reports progress and the
//    win, advances special mode.
inline constexpr int kGameplay = -100;
// 3. Everything else keeps the default order, in the order it woke: presses, slides and releases (the
//    event system's touches, the lane keys, the autoplay driver) are judged at this frame's clock against
//    the notes spawned for it, and note views, buttons, effects and the HUD follow what the engine did.
//    After all updates and the drawing, the input judge's end-of-frame pass judges misses and hold ends.
inline constexpr int kDefault = 0;

}  // namespace Kovo::FrameOrder
