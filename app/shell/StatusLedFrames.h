// The link indicator's frames and its blink stepping: frames 0 to 4 play while
// the link is on line, frame 5 is the off picture. One blink phase serves every
// indicator.
#pragma once

constexpr int kStatusLedFrameCount = 6;
constexpr int kStatusLedOffFrame = 5;
constexpr int kStatusLedBlinkMs = 300;

// The picture of the button-bar set each frame shows.
int StatusLed_FrameImage(int frame);

// The process-wide blink phase (0 at start).
int& StatusLed_Phase();

// A tick while blinking: the frame to show; the phase moves on.
int StatusLed_BlinkTick();
// A tick while off (one queued before the timer stopped): true when the off
// picture is to be shown again.
bool StatusLed_OffTick();
