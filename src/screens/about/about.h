// The About screen.
#pragma once

void showAbout();
