// The tracking data editor of QVRMAINT (the form "TQZ Tracking Data" and its two Power
// Level pages), the checks of its fields, and the transfers of tracking data files to
// and from the radio.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "maint/tracking_file.h"

struct FormDescriptor;
struct Window;

// The values the forms show, one set per program run.
struct TrackingFormValues {
  uint8_t radio_type = 0, version = 0, length = 0;
  double tx_start_hz = 0, rx_start_hz = 0, tx_end_hz = 0, rx_end_hz = 0;
  uint8_t data_divisor_wide = 0, data_divisor_narrow = 0;
  uint8_t data_deviation_wide = 0, data_deviation_narrow = 0;
  uint8_t squelch_wide[5] = {}, squelch_narrow[5] = {};
  uint8_t tx_deviation[5] = {}, ta_tx_deviation[5] = {};
  uint16_t watts[TRK_MAX_ROWS] = {};
  uint8_t tx_power[TRK_MAX_ROWS][5] = {}, ta_tx_power[TRK_MAX_ROWS][5] = {};
};
TrackingFormValues& tracking_form_values();
// The radio type last shown or accepted: the change warning compares with it.
uint8_t& tracking_remembered_radio_type();
// Empties the form values (the record itself is cleared by tracking_clear).
void tracking_form_clear();

// The menu's handlers in Tracking Data mode, each given the selected name; 1.
int tracking_edit(std::string_view selected);          // F2
int tracking_new(std::string_view selected);           // F3
int tracking_read_dialog(std::string_view selected);   // F4
int tracking_write_dialog(std::string_view selected);  // F5

// Change/Edit File with tracking_file_read as the reader; 1 when a file was loaded.
int tracking_load_dialog(std::string_view selected);
// The editor's passes over the record, each ended by the Save File dialog. Returns 1.
int tracking_editor();
// The record from the form values: frequencies truncated to whole Hz, row_count the
// last row with watts (0 when none), rows above it cleared.
void tracking_form_to_record();
// The form values from the record, then (while the form is open) the form loaded and
// drawn, the narrow-bandwidth fields shown only for version 7 or later.
void tracking_record_to_form();
// The Power Level pages behind F1 of the editor and F1 of page 1 (F-key handlers).
int power_level_form(char* buffer, int key, FormDescriptor* form, int index);
int power_level_more(char* buffer, int key, FormDescriptor* form, int index);

// The field checks (FieldCheck callbacks): accepted 1; refused 0 after the message.
int tracking_check_1_255(Window* window, void* cell, char* text, int key, int index);
int tracking_check_version(Window* window, void* cell, char* text, int key, int index);
// The plain 0 to 255 check (MAINT30's levels): nothing copied or reloaded.
int tracking_check_0_255(Window* window, void* cell, char* text, int key, int index);
int tracking_check_0_63(Window* window, void* cell, char* text, int key, int index);
int tracking_check_freq(Window* window, void* cell, char* text, int key, int index);
int tracking_check_watts(Window* window, void* cell, char* text, int key, int index);
int tracking_check_radio_type(Window* window, void* cell, char* text, int key, int index);

// Radio transfers at a DOS path: 1 success, 0 failure (after the messages).
int tracking_read_radio(const std::string& path);
int tracking_write_radio(const std::string& path);
// The dialogs' F1 actions, given the file's base name: 1 success, 0 failure.
int tracking_read_dialog_action(const std::string& name);
int tracking_write_dialog_action(const std::string& name);

// The forms (tests): the Tracking Data form and the two Power Level pages.
FormDescriptor* tracking_form();
FormDescriptor* power_level_page(int page);  // 1 or 2
