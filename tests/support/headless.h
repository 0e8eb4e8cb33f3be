// In-process graphics for tests: the headless framebuffer, opened once.
#pragma once

// Sets FLETCHWISE_VIDEO=headless, clears FLETCHWISE_ADAPTER and opens
// graphics unless they are open already. False when initgraph failed.
bool openHeadlessGraphics();
