// Table 48, the key map: which function each programmable key and button of the radio
// performs. The QVR radios take one of the personality's three key maps (A for the QVR-1,
// B for the QVR-2 and the Kolib radio 0x60, C for the QVR-Scan and the Kolib radio 0x61),
// each name turned into a function code through the radio type's keyword list; the Taven
// radio takes its two aux input functions through the keypad's key-function table.
//
// A radio type that is none of these ('D', 'E', 'F', 'P', 0x60, 0x61) is written and read
// as a QVR-2 radio: key map B, the QVR-2 keyword list, the same layout both ways.
#pragma once
#include <cstdint>
#include <string_view>

#include "radio/codec/image/image.h"

// The keyword lists: QVR-1 for 'D', QVR-2 for every other type (the Taven radio's aux
// inputs use the keypad's key-function table instead).
// The code of a key-function name in the radio type's keyword list (0 when not listed).
uint8_t key_function_code(std::string_view name, int radio_type);
// The first position in the type's keyword list whose code equals the code; 0 when none.
int key_function_index_by_code(uint8_t code, int radio_type);
// The name at a position of the type's keyword list ("" outside it).
std::string_view key_function_name(int position, int radio_type);
// 0x8E for "EMER", else 0.
uint8_t key_emer_code(std::string_view name);

int table_write_key_map(CodecRun& run);
// Required: an absent table 48 fails the read-back.
int table_read_key_map(CodecRun& run);
