// The title panel of start-up.
#pragma once

// The light grey title panel shown when no intro was played, drawn without
// waiting for its key.
void drawTitlePanel();
