/*
 * Maps link indicator frames to pictures and steps one shared blink phase.
 */
#include "app/shell/StatusLedFrames.h"

namespace {
// Frames 2 and 3 show the same picture.
const int kFrameImages[kStatusLedFrameCount] = {1, 2, 3, 3, 4, 0};
} // namespace

int StatusLed_FrameImage(int frame)
{
    return frame >= 0 && frame < kStatusLedFrameCount ? kFrameImages[frame] : kFrameImages[kStatusLedOffFrame];
}

int& StatusLed_Phase()
{
    static int phase = 0;
    return phase;
}

int StatusLed_BlinkTick()
{
    int& phase = StatusLed_Phase();
    // After frame 4 the phase is 5, so the next tick wraps: the frames run 0, 1, 2, 3, 4, 0.
    const int frame = phase > 4 || phase < 0 ? 0 : phase;
    phase = frame + 1;
    return frame;
}

bool StatusLed_OffTick()
{
    int& phase = StatusLed_Phase();
    if (phase == kStatusLedOffFrame)
        return false;
    phase = 0;
    return true;
}
