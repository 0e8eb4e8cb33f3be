// Edit mode: the field cursor and editing a main quantity.
#pragma once

#include <cstdint>

#include "ui/field_list.h"

void editCurrentField();
// A key at the main screen for its field list (Tab, Space, Down, Up, a
// click on a field of MAIN_FIELD_CHOICES, E and Enter): the marker is
// programFlags.currentField.
FieldAction mainFieldKey(uint16_t key, int choice);
// Marks main-screen field n (1..6) as a click on it does.
void markMainField(int n);
