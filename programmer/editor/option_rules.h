// The check routines of the radio options screens: ranges with their messages, and the
// rules that look at other options (minimum below maximum, key bank by key size, the
// power-up system and group, the data option against the diagnostics test mode, the
// transmit select against scan after transmit).
//
// Where a prompt and a message state different ranges, the check accepts what the radio
// image can hold and both texts stay as they are.
#pragma once
#include "programmer/editor/checks.h"

namespace ed {

// The typed number lies in lo..hi (refused with the code or message), then stands below
// (min) or above (max) the other field of its pair (refused with msg and msg2).
bool min_alert_rule(const Check& c, CheckContext& ctx);
bool max_alert_rule(const Check& c, CheckContext& ctx);
bool min_lid_rule(const Check& c, CheckContext& ctx);
bool max_lid_rule(const Check& c, CheckContext& ctx);
// Two hexadecimal digits (one is taken as its value).
bool hex_rule(const Check& c, CheckContext& ctx);
// 0 to 8 key banks with 8-bit keys, 0 to 4 with 16-bit keys.
bool key_bank_rule(const Check& c, CheckContext& ctx);
// 8 or 16, and with 16 a key bank of at most 4.
bool key_size_rule(const Check& c, CheckContext& ctx);
// One of the values 0, 1, 10, 30 and 60.
bool icall_timeout_rule(const Check& c, CheckContext& ctx);
// A system of the personality (blank: none).
bool power_up_system_rule(const Check& c, CheckContext& ctx);
// A group (trunked) or channel (conventional) of the power-up system (blank: none).
bool power_up_group_rule(const Check& c, CheckContext& ctx);
// "Enable" or "Disable"; turning data on asks first, and clears the diagnostics test mode.
bool data_rule(const Check& c, CheckContext& ctx);
// "Scanned " needs "Scan After TX:" enabled.
bool tx_select_rule(const Check& c, CheckContext& ctx);

inline constexpr Check MIN_VOLUME_CHECK = check_range_code(0, 15, 251);
inline constexpr Check RING_VOLUME_CHECK = check_range_code_or(0, 31, "OFF", 217);
inline constexpr Check MIN_ALERT_CHECK{.fn = min_alert_rule,
                                       .lo = 0,
                                       .hi = 31,
                                       .msg = "Invalid Alert Tone values.  Minimum Alert Tone",
                                       .msg2 = "must be less than the Maximum Alert Tone.",
                                       .code = 252};
inline constexpr Check MAX_ALERT_CHECK{.fn = max_alert_rule,
                                       .lo = 0,
                                       .hi = 31,
                                       .msg = MIN_ALERT_CHECK.msg,
                                       .msg2 = MIN_ALERT_CHECK.msg2,
                                       .code = 252};
inline constexpr Check MIN_LID_CHECK{.fn = min_lid_rule,
                                     .lo = 0,
                                     .hi = 16382,
                                     .msg = "Invalid LID values.  Minimum LID must",
                                     .msg2 = "be less than the Maximum LID entered.",
                                     .code = 257};
inline constexpr Check MAX_LID_CHECK{.fn = max_lid_rule,
                                     .lo = 0,
                                     .hi = 16382,
                                     .msg = MIN_LID_CHECK.msg,
                                     .msg2 = MIN_LID_CHECK.msg2,
                                     .code = 257};
inline constexpr Check CUE_CHECK{.fn = hex_rule,
                                 .msg = "Invalid hex characters entered.",
                                 .msg2 = "Valid characters are: 0123456789ABCDEF"};
inline constexpr Check KEY_BANK_CHECK{.fn = key_bank_rule};
inline constexpr Check KEY_SIZE_CHECK{.fn = key_size_rule, .msg = "Valid values are 8 and 16"};
inline constexpr Check CONTRAST_CHECK = check_range_code(1, 8, 256);
inline constexpr Check POWER_UP_SYSTEM_CHECK{.fn = power_up_system_rule,
                                             .msg = "Invalid Power Up System.  Must be a ",
                                             .msg2 = "valid System name in the personality"};
inline constexpr Check POWER_UP_GROUP_CHECK{.fn = power_up_group_rule};
// The radio keeps the emergency times in half seconds: a time between two half seconds is
// refused, so that what is typed is what the radio is given (the message stays as given).
inline constexpr Check EMERGENCY_TIME_CHECK =
    check_steps(0, 127, 0.5, "Valid range is 0 to 127 seconds.");
inline constexpr Check CCT_CHECK = check_steps(0, 127, 0.5, "Valid range is 0 to 127 seconds.",
                                               "In half (.5) second increments. ");
inline constexpr Check ICALL_TIMEOUT_CHECK{.fn = icall_timeout_rule,
                                           .msg = "Valid entry is 0, 1, 10, 30 or 60 seconds"};
inline constexpr Check ENTRY_MODE_CHECK =
    check_steps(0, 60, 0.5, "Valid range is 0 to 60 in increments of .5");
inline constexpr Check DTMF_10_CHECK =
    check_steps(0, 2550, 10, "Valid range is 0 to 2550 in 10 msec increments");
inline constexpr Check DTMF_50_CHECK =
    check_steps(0, 12750, 50, "Valid range is 0 to 12750 in 50 msec increments");
inline constexpr Check SCAN_HANG_CHECK =
    check_steps(0, 20, 0.5, "Valid range is 0 to 20 sec. in increments of 500ms");
// The radio holds the data lockouts in half seconds: 0 to 25.5 in steps of 0.5 is what
// it stores as typed (the message keeps its own words).
inline constexpr Check DATA_LOCKOUT_CHECK =
    check_steps(0, 25.5, 0.5, "Valid range is 0 to 25.6 in increments of 0.1");
inline constexpr Check DATA_CHECK{.fn = data_rule};
inline constexpr Check TX_SELECT_CHECK{.fn = tx_select_rule,
                                       .msg = "Error: If Scanned is selected for TX SELECT",
                                       .msg2 = "         then Scan after TX must be Enabled"};

}  // namespace ed
