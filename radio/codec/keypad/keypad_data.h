// The Taven keypad data record (the KTB file): the 99 bytes the radio's programmable
// control unit takes, built from a keypad file and patched by an optional special keypad
// configuration file (.SK).
//
// Layout: "CTRUP" 3 3 0 'Z', the CRC-16 of bytes 11..98 big-endian at 9 and 10, 29 key
// entries of three bytes from offset 11 (first byte, second byte, 0), and 0 at 98.
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "radio/codec/keypad/keypad_file.h"
#include "shared/personality/utils.h"

struct CodecContext;

constexpr int KEYPAD_DATA_SIZE = 99;
constexpr int KEYPAD_DATA_KEYS = 11;       // first byte of the key entries
constexpr int KEYPAD_DATA_KEY_BYTES = 88;  // entries 0..28 and the closing byte
constexpr int KEYPAD_DATA_ENTRIES = 29;
constexpr int KEYPAD_DATA_CRC = 9;

struct KeypadDataRecord {
  std::array<uint8_t, KEYPAD_DATA_SIZE> b{};
};

// Fill the 88 key bytes (record offsets 11..98) from the System or the Scan Control Unit
// map of a keypad file.
void keypad_data_system_keys(const KeypadFileRecord& keypad,
                             std::span<uint8_t, KEYPAD_DATA_KEY_BYTES> keys);
void keypad_data_scan_keys(const KeypadFileRecord& keypad,
                           std::span<uint8_t, KEYPAD_DATA_KEY_BYTES> keys);
// The header bytes 0..8 and the key bytes of the keypad file's selected map (no CRC).
void keypad_data_fill(const KeypadFileRecord& keypad, KeypadDataRecord& out);
// Stores the CRC-16 of bytes 11..98 big-endian at bytes 9 and 10.
void keypad_data_crc_store(KeypadDataRecord& r);

// Builds the keypad data file at `data_path` from the keypad file at `keypad_path`, read
// under `name`: shows "Creating Programmable Keypad Data.", deletes an existing data file,
// reads the keypad file, fills the record, applies the .SK file at `sk_path` when one is
// given, stores the CRC and writes the 99 bytes (through a temporary file renamed into
// place). 1 written; 0 after the keypad file's message, "Error creating Taven Keypad data
// file" (cannot be created, short write) or the .SK file's message and "Warning: Aborting
// Special Keypad modifications". No data file is left behind after a failure.
int keypad_data_build(std::string_view keypad_path, std::string_view data_path,
                      std::string_view name, MessageSink sink, std::string_view sk_path = {});

// The same with the run's special keypad option: the .SK file is
// ctx.program_dir\NAME.SK when ctx.options.special_keypad_config is set (NAME is
// ctx.options.special_keypad_config_name; a name that is not a bare base name of at most
// 8 characters fails with the name check's message). Messages go to ctx.sink.
int keypad_data_build(const CodecContext& ctx, std::string_view keypad_path,
                      std::string_view data_path, std::string_view name);
