// The option key code table (18): per system, what its option buttons (OPT-1 and OPT-2) do
// and whether the declare-emergency and clear-emergency keys are available.
//
// Each system gets a sub-block of (key code, value) pairs. The buttons' functions are kept
// in the system record as a 1-based choice among the functions of the radio model; the
// table carries the radio's function code of the choice.
#pragma once
#include <cstdint>

#include "radio/codec/image/image.h"

constexpr uint8_t KEY_DECLARE_EMERGENCY = 0x8C;
constexpr uint8_t KEY_CLEAR_EMERGENCY = 0x8E;
constexpr uint8_t KEY_OPT1 = 0xB6;
constexpr uint8_t KEY_OPT2 = 0xB7;

// The function code of system i's choice for the button `key` on this radio type; the key
// code itself for a choice outside the model's list, a button the model lacks or another
// radio type.
uint8_t option_key_code(const Personality& p, int i, int radio_type, uint8_t key);
// Stores into system i's field for `key` the choice whose code `code` is; a code outside
// the list stores 0 ('D', 'E', 'F') or 18 ('P'); another radio type stores nothing.
void option_key_decode(Personality& p, int i, int radio_type, uint8_t key, uint8_t code);
// 1 when system i has an emergency to declare: a conventional system when the QZ-STAR
// emergency channel is named, any other when its group set names an emergency group.
int system_set_flag(const Personality& p, int i);

int table_write_option_keys(CodecRun& run);
int table_read_option_keys(CodecRun& run);
