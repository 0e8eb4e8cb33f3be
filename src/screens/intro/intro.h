// The intro animation.
#pragma once

// Plays every *.FLI of the current directory once; sets introPlayed.
void playIntro();
