/* A pad plug-in as a game folder ships one: GetInput fills the pad block. */
#include <stdint.h>
#include <string.h>

uint8_t GetInput(uint8_t* state) {
    memset(state, 0, 16);
    memset(state, 0xFF, 4); /* x = -1: left */
    state[8] = 1;           /* button 0 pressed */
    return 1;
}
