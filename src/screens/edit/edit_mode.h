// Edit mode: the field cursor and editing a main quantity.
#pragma once

void editCurrentField();
void nextField();
void previousField();
