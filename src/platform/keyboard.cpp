// Placeholder until the keyboard layer lands.
#include "platform/keyboard.h"
uint16_t biosReadKey() { return 0x011B; }
bool biosKeyWaiting() { return false; }
int consoleReadChar() { return 27; }
uint32_t clockMillis() { return 0; }
void waitMillis(uint32_t) {}
bool useKeyScript(const char*, char*, int) { return false; }
int keyScriptTokensLeft() { return 0; }
