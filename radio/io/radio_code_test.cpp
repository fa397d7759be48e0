// Radio code files without a radio: the names, the whole-file check, the group and
// hardware rules, the resume record, the fit boundary and the ADI/DSP file checks.
#include "radio/io/radio_code.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/dosfs.h"
#include "radio/io/code_testutil.h"
#include "radio/io/write_steps.h"
#include "radio/link/radio_blocks.h"

namespace {

// Covers the letters and types that have a name, the largest value of each field, the first value
// beyond it, and letters that have none.
TEST(RadioCodeName, EveryRadioTypeAndTheIdentitiesThatCannotBeNamed) {
  struct Case {
    int letter, group, version, revision;
    const char* name;  // "" when refused
  };
  // For 'D', 'E', 'F' and 'P' the digits are group in two places, version in one and revision in
  // two, so 'D', 5, 3, 1 gives Q1G + 05 + 3 + 01. Types 0x60 and 0x61 use DU, version, R, group
  // without padding, and a letter for the revision: 1 is B and 25 is Z, so 26 has no letter left.
  const Case cases[] = {
      {'E', 12, 4, 10, "Q2G12410"},
      {'F', 12, 4, 10, "Q2G12410"},
      {'D', 5, 3, 1, "Q1G05301"},
      {'P', 13, 3, 50, "TG13350"},
      {0x60, 5, 2, 1, "DU2R5B"},
      {0x61, 12, 2, 1, "DU2R12B"},
      {0x60, 99, 9, 25, "DU9R99Z"},
      {'E', 99, 9, 99, "Q2G99999"},
      {'E', 0, 0, 0, "Q2G00000"},
      // Too large for an 8-character name.
      {'E', 153, 0, 0, ""},
      {'D', 5, 3, 150, ""},
      {'E', 100, 3, 1, ""},
      {'E', 5, 10, 1, ""},
      {0x60, 5, 2, 26, ""},
      {0x61, 100, 2, 1, ""},
      {0x60, 5, 10, 1, ""},
      // No name for the type letter (0 is what a radio without code reports).
      {'X', 5, 3, 1, ""},
      {0, 153, 0, 0, ""},
      {'Q', 5, 3, 1, ""},
  };
  for (const Case& c : cases) {
    std::string name = "old";
    const int ok = radio_code_base_name(c.letter, c.group, c.version, c.revision, name);
    EXPECT_EQ(ok, *c.name ? 1 : 0) << c.letter << ' ' << c.group << ' ' << c.revision;
    if (ok) {
      EXPECT_EQ(name, c.name);
    }
  }
}

// The status bytes are set directly, with no radio connected. In the second case both the letter
// and the group are unusable and the message must be about the type, so the type is judged first.
TEST(RadioCodeName, TheFileNameComesFromTheStatusBlockWithItsMessages) {
  CodeDrive drive;
  QvrioRun& run = drive.run;
  struct Case {
    uint8_t letter, group, version, revision;
    const char* path;
    const char* message;
  };
  const Case cases[] = {{'E', 13, 3, 50, "C:\\BIN\\Q2G13350.BIN", nullptr},
                        {0, 153, 0, 0, "", "Error: Invalid Radio Type"},
                        {'E', 153, 3, 0, "", "Error: Invalid Radio Code Version"}};
  for (const Case& c : cases) {
    auto& s = run.link.radio.status.bytes;
    s[RADIO_ST_CODE_TYPE] = c.letter;
    s[RADIO_ST_CODE_GROUP] = c.group;
    s[RADIO_ST_CODE_VERSION] = c.version;
    s[RADIO_ST_CODE_REVISION] = c.revision;
    std::string path;
    EXPECT_EQ(radio_code_file_name(run, path), *c.path ? 1 : 0);
    // A refusal leaves the path empty as well as returning 0.
    EXPECT_EQ(path, c.path);
    if (c.message) {
      EXPECT_TRUE(drive.video.saw(c.message)) << c.message;
    }
  }
}

// The size word occupies bytes 8 to 11, high byte first, and counts from a base that depends on
// the radio type.
TEST(RadioCodeFile, TheSizeWordMustGiveTheFileSize) {
  CodeDrive drive;
  struct Case {
    Bytes bytes;
    int whole;
  };
  Bytes off_by_one = code_image('E', 13, 3, 50, 5000);
  // Changes the lowest bit of the size word, so the size it gives is one byte away from the
  // file's.
  off_by_one[11] ^= 1;
  Bytes below_base = code_image('E', 13, 3, 50, 5000);
  // With the two high bytes cleared the word is at most 65535, below the base of 0x40000 (262144)
  // for type 'E'. Subtracting the base would go below zero, so this must be refused on its own
  // account.
  below_base[8] = below_base[9] = 0;
  // The size word says 300000 bytes.
  const Bytes full = code_image('E', 13, 3, 50, 300000);
  const Bytes short_by_one(full.begin(), full.end() - 1);
  Bytes long_by_one = full;
  long_by_one.push_back(0);
  // Used cut to 11 bytes, one short of holding the complete size word.
  const Bytes small = code_image('E', 13, 3, 50, 5000);
  const Case cases[] = {
      {full, 1},
      {short_by_one, 0},
      {long_by_one, 0},
      {code_image('P', 13, 3, 50, 5000), 1},  // base 0x40000 up to 'P'
      {code_image(0x60, 5, 2, 1, 5000), 1},   // base 0x200 above it
      {off_by_one, 0},
      {below_base, 0},
      {Bytes(small.begin(), small.begin() + 11), 0},
      {Bytes{}, 0},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    // The same name is used for every case, so each put replaces the previous file.
    ASSERT_TRUE(drive.put("C:\\BIN\\T.BIN", cases[i].bytes));
    EXPECT_EQ(radio_code_file_whole("C:\\BIN\\T.BIN"), cases[i].whole) << i;
  }
  // A file that cannot be opened is not whole.
  EXPECT_EQ(radio_code_file_whole("C:\\BIN\\NONE.BIN"), 0);
}

// Ten bytes suffice here, although radio_code_file_whole would refuse such a file: reading the
// identity does not check the size.
TEST(RadioCodeFile, TheIdentityNeedsTenBytes) {
  CodeDrive drive;
  ASSERT_TRUE(drive.put("C:\\BIN\\A.BIN", code_image('F', 7, 3, 2, 10)));
  uint8_t id[6] = {};
  EXPECT_EQ(radio_code_file_id_read("C:\\BIN\\A.BIN", id), 1);
  EXPECT_EQ(id[0], 'F');
  EXPECT_EQ(id[1], 7);
  EXPECT_EQ(id[3], 2);
  // One byte short of what the identity needs.
  ASSERT_TRUE(drive.put("C:\\BIN\\B.BIN", code_image('F', 7, 3, 2, 9)));
  EXPECT_EQ(radio_code_file_id_read("C:\\BIN\\B.BIN", id), 0);
  // C.BIN was not created. A file that cannot be opened and one that is too short share the
  // message, and the file's path is shown with it.
  EXPECT_EQ(radio_code_file_id_read("C:\\BIN\\C.BIN", id), 0);
  EXPECT_TRUE(drive.video.saw("Error: Reading radio code data from disk."));
  EXPECT_TRUE(drive.video.saw("C:\\BIN\\C.BIN"));
}

// Each refusal is recognised by its second message line, which tells apart the type, hardware, ROM
// 6, Taven and group rules.
TEST(RadioCodeChecks, HardwareRules) {
  struct Case {
    int file_type, group, version, radio_type, rom, flash;
    int nce, nqz;
    int passes;
    // Null when the file passes, in which case nothing at all may be shown.
    const char* line2;  // the refusal's second line
  };
  const char* TYPE = "       correct Radio Type for this radio";
  const char* HW = "compatiable with the radio's hardware.";
  const char* ROM6 = "compatiable with radios with ROM 6 hardware.";
  const char* TAVEN = "   are supported by the P.C. Programmer.";
  const char* GROUP = "       Please upgrade radio code to Group 5 or later.";
  // Neighbouring rows mostly differ in one value, so a changed result points to one rule. 'E'
  // version 4 is refused on flash code 4 and passes on 8; group 4 is refused and passes with /NQZ.
  // The /NCE row breaks several rules at once, type, group and version, and must still pass.
  const Case cases[] = {
      {'E', 13, 3, 'F', 8, 4, 0, 0, 1, nullptr},  // a scan radio takes a QVR-2 file
      {'F', 13, 3, 'E', 8, 4, 0, 0, 0, TYPE},     // not the other way round
      {'D', 13, 3, 'E', 8, 4, 0, 0, 0, TYPE},
      {0x61, 5, 2, 0x60, 8, 8, 0, 0, 1, nullptr},  // the Kolib types take each other's
      {0x60, 1, 9, 0x60, 6, 1, 0, 0, 1, nullptr},  // and no hardware rule applies to them
      {'E', 13, 4, 'E', 8, 4, 0, 0, 0, HW},        // version 4 on flash size code 4
      {'E', 13, 4, 'E', 8, 8, 0, 0, 1, nullptr},   // passes on 8 with ROM 8
      {'P', 13, 3, 'P', 8, 4, 0, 0, 1, nullptr},
      {'P', 1, 3, 'P', 8, 4, 0, 0, 1, nullptr},  // Taven: no group rule
      {'P', 13, 2, 'P', 6, 4, 0, 0, 0, TAVEN},
      {'E', 13, 3, 'E', 6, 2, 0, 0, 0, ROM6},
      {'E', 13, 2, 'E', 6, 2, 0, 0, 1, nullptr},
      {'E', 13, 2, 'E', 8, 4, 0, 0, 0, HW},
      {'E', 4, 3, 'E', 8, 4, 0, 0, 0, GROUP},
      {'E', 4, 3, 'E', 8, 4, 0, 1, 1, nullptr},  // /NQZ skips only the group rule
      {'E', 4, 2, 'E', 8, 4, 0, 1, 0, HW},
      {'D', 4, 9, 'E', 6, 1, 1, 0, 1, nullptr},  // /NCE skips them all
      // ROM generation not known: the ROM rules are passed over, the others apply.
      {'E', 13, 2, 'E', 0, 4, 0, 0, 1, nullptr},
      {'P', 13, 2, 'P', 0, 4, 0, 0, 1, nullptr},
      {'E', 13, 4, 'E', 0, 4, 0, 0, 0, HW},
      {'E', 4, 3, 'E', 0, 4, 0, 0, 0, GROUP},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    // A new drive for each case, so a message seen below belongs to this case and not to an
    // earlier one.
    CodeDrive drive;
    drive.run.radio.rom_generation = c.rom;
    drive.run.radio.flash_size_code = c.flash;
    drive.run.cl.options.nce_option = c.nce;
    drive.run.cl.options.nqz_option = c.nqz;
    // Letter, group and version are the bytes varied here. The revision and the two bytes after it
    // stay 0, as no rule in the table turns on them.
    const uint8_t block[6] = {static_cast<uint8_t>(c.file_type),
                              static_cast<uint8_t>(c.group),
                              static_cast<uint8_t>(c.version),
                              0,
                              0,
                              0};
    // Called without a ROM argument, so the generation set in run.radio above is the one applied.
    // pending_flash_resume passes its own through radio_code_hardware_check_rom.
    EXPECT_EQ(radio_code_hardware_check(drive.run, block, c.radio_type), c.passes) << i;
    if (c.line2) {
      EXPECT_TRUE(drive.video.saw(c.line2)) << i;
    }
    if (c.passes) {
      EXPECT_TRUE(drive.video.lines.empty()) << i;
    }
  }
}

// The same limit as in the hardware rules, but applied to the group in the radio's status. Group 5
// is the lowest that passes; 'P' and 0x60 pass even with group 1.
TEST(RadioCodeChecks, GroupRule) {
  struct Case {
    int radio_type, group, nce, nqz, passes;
  };
  const Case cases[] = {{'E', 5, 0, 0, 1}, {'E', 4, 0, 0, 0},  {'E', 4, 1, 0, 1}, {'E', 4, 0, 1, 1},
                        {'P', 1, 0, 0, 1}, {0x60, 1, 0, 0, 1}, {'D', 0, 0, 0, 0}};
  for (const Case& c : cases) {
    CodeDrive drive;
    drive.run.link.radio.status.bytes[RADIO_ST_CODE_GROUP] = static_cast<uint8_t>(c.group);
    drive.run.cl.options.nce_option = c.nce;
    drive.run.cl.options.nqz_option = c.nqz;
    EXPECT_EQ(code_group_supported_check(drive.run, c.radio_type), c.passes);
    // The help line must appear exactly when the check refuses, so a pass is also shown to be free
    // of that message.
    EXPECT_EQ(drive.video.saw("Please refer to Help - Shift-F9, for more information."), !c.passes);
  }
}

// A resume record as the file holds it.
Bytes pending_record(const uint8_t serial[6], const std::string& path,
                     size_t size = PENDING_RECORD_SIZE) {
  // Zero filled, so the path is terminated as long as it is shorter than the room left after the
  // serial.
  Bytes b(size, 0);
  std::copy(serial, serial + 6, b.begin());
  // Stops at the end of the buffer, which allows records of a wrong size to be built as well.
  for (size_t i = 0; i < path.size() && 6 + i < b.size(); ++i)
    b[6 + i] = static_cast<uint8_t>(path[i]);
  return b;
}

// The record lies on disk where anything could have changed it, so its path is believed only when
// size, serial, terminator and directory all agree.
TEST(PendingFlash, OnlyARecordOfThisRadioNamingAFileOfTheCodeDirectoryCounts) {
  const uint8_t serial[6] = {1, 2, 3, 4, 5, 6};
  // Differs from serial in the last byte only, so a comparison that stopped early would miss it.
  const uint8_t other[6] = {1, 2, 3, 4, 5, 7};
  // Filled with 'A' to the last byte, so no zero ends the path.
  Bytes unterminated(PENDING_RECORD_SIZE, 'A');
  std::copy(serial, serial + 6, unterminated.begin());
  struct Case {
    Bytes record;
    const char* path;  // "" when ignored
  };
  const Case cases[] = {
      {pending_record(serial, "C:\\BIN\\NEW.BIN"), "C:\\BIN\\NEW.BIN"},
      {pending_record(serial, "c:\\bin\\new.bin"), "c:\\bin\\new.bin"},
      {pending_record(other, "C:\\BIN\\NEW.BIN"), ""},
      {pending_record(serial, "/etc/passwd"), ""},
      {pending_record(serial, "C:\\BIN\\..\\X.BIN"), ""},
      {pending_record(serial, "C:\\BIN\\SUB\\X.BIN"), ""},
      {pending_record(serial, "C:\\BINX\\X.BIN"), ""},
      {pending_record(serial, "C:\\OTHER\\X.BIN"), ""},
      {pending_record(serial, "C:\\BIN\\"), ""},
      {pending_record(serial, "C:\\BIN\\NEW.BIN", PENDING_RECORD_SIZE - 1), ""},
      {pending_record(serial, "C:\\BIN\\NEW.BIN", PENDING_RECORD_SIZE + 1), ""},
      {unterminated, ""},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    CodeDrive drive;
    // The lookup reads the radio's identity from the status block, so the serial is placed there
    // in place of a connected radio.
    std::copy(serial, serial + 6, drive.run.link.radio.status.bytes.begin() + RADIO_ST_IDENTITY);
    ASSERT_TRUE(drive.put("C:\\BIN\\TMPFILE.ROM", cases[i].record));
    // A value no record holds, which shows that a refused lookup does not write to path.
    std::string path = "untouched";
    EXPECT_EQ(pending_flash_lookup(drive.run, path), *cases[i].path ? 1 : 0) << i;
    EXPECT_EQ(path, *cases[i].path ? cases[i].path : "untouched") << i;
  }
}

// Written and read back through the two functions, and also compared byte for byte with a record
// built separately, so an error made in both directions alike would still show.
TEST(PendingFlash, TheRecordIsWrittenInTheCodeDirectoryAndATooLongPathLeavesNone) {
  CodeDrive drive;
  QvrioRun& run = drive.run;
  const uint8_t serial[6] = {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB};
  std::copy(serial, serial + 6, run.link.radio.status.bytes.begin() + RADIO_ST_IDENTITY);
  EXPECT_EQ(pending_flash_path(run), "C:\\BIN\\TMPFILE.ROM");
  EXPECT_EQ(pending_flash_record(run, "C:\\BIN\\Q2G13350.BIN"), 1);
  EXPECT_EQ(drive.get("C:\\BIN\\TMPFILE.ROM"), pending_record(serial, "C:\\BIN\\Q2G13350.BIN"));
  std::string path;
  EXPECT_EQ(pending_flash_lookup(run, path), 1);
  EXPECT_EQ(path, "C:\\BIN\\Q2G13350.BIN");
  // No room for the terminator: the earlier record goes rather than stand for this one.
  EXPECT_EQ(pending_flash_record(run, "C:\\BIN\\" + std::string(73, 'A')), 1);
  EXPECT_FALSE(dosfs_exists("C:\\BIN\\TMPFILE.ROM"));
}

// Beside the code each block counts as its flash write sends it: size + 2, padded to
// even (the keypad data record is 99 bytes), and what fills the free flash exactly fits.
TEST(FitCheck, BesideTheCodeEachBlockCountsAsItIsSent) {
  CodeDrive drive;
  QvrioRun& run = drive.run;
  // 1000 + 2 is already even and counts as 1002.
  ASSERT_TRUE(drive.put("C:\\BIN\\EVEN.FL", Bytes(1000, 1)));
  // 1001 + 2 = 1003, padded to 1004.
  ASSERT_TRUE(drive.put("C:\\BIN\\ODD.FL", Bytes(1001, 1)));
  // 301 + 2 = 303, padded to 304.
  ASSERT_TRUE(drive.put("C:\\BIN\\X.ADI", Bytes(301, 0)));
  struct Case {
    uint8_t type;
    const char* flash;
    const char* adi;
    const char* keypad;
    uint32_t exact;  // the free flash that the blocks fill exactly
  };
  // The keypad data adds 99 + 2 = 101, padded to 102. This test puts no K.KEY on the drive, so the
  // figure does not come from a file's length.
  const Case cases[] = {
      {'E', "C:\\BIN\\EVEN.FL", "", "NONE", 1002},
      {'E', "C:\\BIN\\ODD.FL", "", "NONE", 1004},
      {'E', "C:\\BIN\\EVEN.FL", "C:\\BIN\\X.ADI", "NONE", 1002 + 304},
      {'P', "C:\\BIN\\ODD.FL", "", "C:\\KEYS\\K.KEY", 1004 + 102},
      {'E', "C:\\BIN\\EVEN.FL", "", "C:\\KEYS\\K.KEY", 1002},  // keypad data only for 'P'
  };
  for (const Case& c : cases) {
    run.radio.radio_type = c.type;
    // An exact fit passes and one byte less fails, which pins the comparison to "not more than"
    // instead of "less than".
    for (uint32_t free_flash : {c.exact, c.exact - 1}) {
      auto& s = run.link.radio.status.bytes;
      // The free flash is stored low byte first. The assertion after the loop confirms that the
      // program reads back the same number.
      for (int i = 0; i < 4; ++i)
        s[RADIO_ST_FREE_FLASH + i] = static_cast<uint8_t>(free_flash >> (8 * i));
      ASSERT_EQ(radio_free_flash(run.link.radio), free_flash);
      EXPECT_EQ(flash_size_check(run, FIT_BESIDE_CODE, "", c.flash, c.adi, c.keypad),
                free_flash == c.exact ? 1 : 0)
          << c.flash << " " << c.adi << " " << c.keypad << " " << free_flash;
    }
  }
}

// The name is built from entry bytes 7, 11 and 9 in that order, with two, one and two digits: 3,
// 12 and 1 give ADI + 03 + 1 + 12. The limits are therefore 99 for bytes 7 and 9, and 9 for byte
// 11.
TEST(AdiCode, TheSavedNameComesFromTheKeptEntry) {
  struct Case {
    uint8_t e7, e9, e11;
    const char* path;  // "" when refused
  };
  const Case cases[] = {{3, 12, 1, "C:\\BIN\\ADI03112.ADI"},
                        {0, 0, 0, "C:\\BIN\\ADI00000.ADI"},
                        {99, 99, 9, "C:\\BIN\\ADI99999.ADI"},
                        {100, 12, 1, ""},
                        {3, 100, 1, ""},
                        {3, 12, 10, ""}};
  for (const Case& c : cases) {
    CodeDrive drive;
    drive.run.radio.radio_type = 'E';
    drive.run.adi_entry[7] = c.e7;
    drive.run.adi_entry[9] = c.e9;
    drive.run.adi_entry[11] = c.e11;
    // The flag, not the bytes, says that an entry is present. An entry of zeros is valid and gives
    // ADI00000.ADI.
    drive.run.adi_entry_kept = true;
    std::string path;
    EXPECT_EQ(adi_code_save(drive.run, path), *c.path ? 1 : 0) << c.path;
    if (*c.path) {
      EXPECT_EQ(path, c.path);
    }
  }
  // Here the flag is left as a new run has it, and the save must refuse with the directory's own
  // error message.
  CodeDrive drive;  // nothing kept: nothing to name
  std::string path;
  EXPECT_EQ(adi_code_save(drive.run, path), 0);
  EXPECT_TRUE(drive.video.saw("Error: Reading ADI/DSP Code Information"));
}

// Covers a wrong identity, two sizes over the limit, a file too short and a radio generation that
// takes no ADI code.
TEST(AdiCode, FilesThatCannotBeWrittenAreRefusedBeforeTheLinkIsUsed) {
  // No radio is connected: a refusal must come before any command.
  const uint8_t valid[6] = {0, 3, 0, 12, 0, 1};
  // Only the first identity byte differs from the valid one, and that alone makes the file an
  // invalid type.
  const uint8_t wrong[6] = {1, 3, 0, 12, 0, 1};
  struct Case {
    Bytes file;
    int rom;
    const char* line2;
  };
  // 0xFFFD still fits in 16 bits, but 70000 does not: cut to 16 bits it would be 4464 and look
  // acceptable, so the size must be judged at full width. Nine bytes are one short of the 4-byte
  // name and 6-byte identity. The ROM 6 case uses a valid file, so only the generation can refuse
  // it.
  const Case cases[] = {
      {adi_image("ADI1", wrong, 100), 8, "       ADI Code File is an invalid file type."},
      {adi_image("ADI1", valid, 0xFFFD), 8, "       ADI Code File is too large."},
      {adi_image("ADI1", valid, 70000), 8, "       ADI Code File is too large."},
      {adi_image("ADI1", valid, 9), 8, "C:\\BIN\\A.ADI"},
      {adi_image("ADI1", valid, 100), 6, "\t Rom-6 Radios do not support ADI Code."},
  };
  for (const Case& c : cases) {
    CodeDrive drive;
    drive.run.radio.rom_generation = c.rom;
    ASSERT_TRUE(drive.put("C:\\BIN\\A.ADI", c.file));
    EXPECT_EQ(adi_code_write_step(drive.run, "C:\\BIN\\A.ADI"), 0) << c.line2;
    // The second message line differs between the reasons, so each file is shown to be refused for
    // its own.
    EXPECT_TRUE(drive.video.saw(c.line2)) << c.line2;
  }
}

}  // namespace
