// Edit mode: the field cursor and editing a main quantity.
#pragma once

void editCurrentField();
void nextField();
void previousField();
// Moves the field marker to field n (1..6), as the cursor keys would.
void markField(int n);
