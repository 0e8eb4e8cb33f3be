// The help viewer.
#pragma once

void showHelp();
