// The key loop the numeric and the description entry fields share.
#pragma once

// What a field accepts and the size of its rub-out bar.
struct EntryField {
    char* text;              // kept terminated; not cleared on entry
    int maxLength;           // characters the field holds
    bool (*accepts)(int c);  // the characters it echoes
    int rubOutRight;         // the rub-out bar's right edge from the cell's centre
    int rubOutBottom;        // its bottom edge from the character line
    // Keys without a character code come as 0 and then their scan code:
    // true takes the scan code as a character (an Alt key whose scan code
    // is a digit's code types that digit), false drops the key whole.
    bool scanCodesAsCharacters;
};

// Echoes accepted characters one cell apart from textCursor, nine pixels
// down; Backspace rubs out the last one. True after Enter on a field with
// text, false after Esc. The cursor is left on the last character's cell.
bool readEntryField(const EntryField& field);
