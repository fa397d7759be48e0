// Radio code and ADI/DSP routines against the simulated radio in-process: the special
// radio code and the operator's consent, the code read with its checks, the search, the
// resume with its hardware check, and the ADI/DSP directory, save, reuse and write.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/dosfs.h"
#include "radio/io/code_testutil.h"
#include "radio/io/radio_code.h"
#include "radio/io/session.h"
#include "radio/link/radio_blocks.h"

namespace {

// Command keys by which the simulator counts what it received and, in some tests, forces a failing
// status.
constexpr int KEY_CODE_WRITE = 0x04;
constexpr int KEY_FLASH_WRITE = 0x15;
constexpr int KEY_BLOCK_READ = 0x1D;

// The radio starts with group 13 code and the file on disk holds group 7, so the group found
// afterwards tells whether the special code was written.
TEST(SpecialCode, OnlyAWriteProcessWithTheOperatorsYesFlashesIt) {
  struct Case {
    int process;
    std::vector<int> keys;
    bool flashed;
  };
  const Case cases[] = {
      {PROCESS_WSC, {'y'}, true},   {PROCESS_WNC, {'Y'}, true}, {PROCESS_WSC, {'n'}, false},
      {PROCESS_WNC, {}, false},  // end of input is N
      {PROCESS_READ, {'Y'}, false}, {PROCESS_RC, {'Y'}, false}, {PROCESS_RINFO, {'Y'}, false},
  };
  for (const Case& c : cases) {
    CodeDrive drive;
    drive.run.cl.process = c.process;
    drive.video.keys = c.keys;
    // The file is present in every case, which leaves the process and the key as the only things
    // that can decide.
    ASSERT_TRUE(drive.put("C:\\PROG\\QVR.ROM", code_image('E', 7, 3, 1)));
    SimFaults faults;
    faults.forced_status[SIM_KEY_STATUS] = 21;  // the status cannot be read
    CodeRadio radio(drive.run, SimProfile{}, faults);
    EXPECT_EQ(radio.open(), 0);  // the status still cannot be read afterwards
    EXPECT_EQ(radio.count(KEY_CODE_WRITE), c.flashed ? 1 : 0) << c.process;
    EXPECT_EQ(radio.sim->code_identity().group, c.flashed ? 7 : 13) << c.process;
    // The recycle message depends on the process alone: a write process shows it even when the
    // operator answers N or gives no key.
    const bool write = c.process == PROCESS_WSC || c.process == PROCESS_WNC;
    EXPECT_EQ(drive.video.saw("Error: Reading Flash Code. Recycle radio power"), write);
    EXPECT_TRUE(drive.video.saw("Error: Reading Radio Status "));
    EXPECT_TRUE(drive.video.saw("Radio- Application code error (21)"));
  }
}

// The consent is given in each case, so the outcome turns on the file name. A "taven" radio with
// only QVR.ROM on disk keeps group 13, since the other family's file is not taken in its place.
TEST(SpecialCode, TheFileOfTheBoardFamilyAndAMissingFile) {
  struct Case {
    const char* profile;
    const char* file;  // the special code file put in the program directory
    bool flashed;
  };
  const Case cases[] = {
      {"qvr2", "QVR.ROM", true}, {"taven", "TAVEN.ROM", true}, {"taven", "QVR.ROM", false}};
  for (const Case& c : cases) {
    CodeDrive drive;
    drive.run.cl.process = PROCESS_WSC;
    drive.video.keys = {'Y'};
    SimProfile profile;
    ASSERT_TRUE(sim_profile_named(c.profile, profile));
    // The image carries the profile's own radio type and group 8, a group the factory code does
    // not have.
    ASSERT_TRUE(
        drive.put(std::string("C:\\PROG\\") + c.file, code_image(profile.radio_type, 8, 3, 1)));
    SimFaults faults;
    faults.forced_status[SIM_KEY_STATUS] = 21;
    CodeRadio radio(drive.run, profile, faults);
    radio.open();
    EXPECT_EQ(radio.sim->code_identity().group, c.flashed ? 8 : 13) << c.profile << c.file;
    EXPECT_EQ(drive.video.saw("Error: Could not open ROM Radio code file"), !c.flashed);
  }
}

// Two ways for a read to fail: an image whose size word disagrees with its length, and an identity
// that cannot be turned into a file name.
TEST(RadioCodeRead, TheCodeReachesItsNamedFileOnlyWhenWhole) {
  Bytes off_by_one = code_image('E', 14, 3, 2, 5000);
  // Byte 11 is the low byte of the size word, so the image now claims one byte more than it has.
  off_by_one[11] += 1;
  struct Case {
    Bytes code;
    const char* file;  // "" when no code file is made
    const char* message;
  };
  // Group 14, version 3, revision 2 give Q2G + 14 + 3 + 02. Group 153 needs three digits where the
  // name has room for two, so that read is refused although the image itself is intact.
  const Case cases[] = {
      {code_image('E', 14, 3, 2, 5000), "C:\\BIN\\Q2G14302.BIN", nullptr},
      {off_by_one, "", "Error: Radio Code file is corrupted"},
      {code_image('E', 153, 3, 2, 5000), "", "Error: Invalid Radio Code Version"},
  };
  for (const Case& c : cases) {
    CodeDrive drive;
    CodeRadio radio(drive.run);
    radio.sim->code_store(c.code);
    ASSERT_EQ(radio.open(), 1);
    std::string path;
    EXPECT_EQ(radio_code_read_to_file(drive.run, &path), *c.file ? 1 : 0);
    // A refused read must leave the path empty, so a caller cannot go on with a name that has no
    // file behind it.
    EXPECT_EQ(path, c.file);
    if (*c.file) {
      EXPECT_EQ(drive.get(c.file), c.code);
    } else {
      EXPECT_TRUE(drive.video.saw(c.message)) << c.message;
      EXPECT_FALSE(dosfs_exists("C:\\BIN\\Q2G14302.BIN"));
    }
  }
}

TEST(RadioCodeRead, AnExistingFileIsReplacedOnlyByAWholeRead) {
  CodeDrive drive;
  // Three bytes that no code image could equal, so a replacement, even a partial one, would show.
  const Bytes old = {1, 2, 3};
  ASSERT_TRUE(drive.put("C:\\BIN\\Q2G14302.BIN", old));
  CodeRadio radio(drive.run);
  Bytes broken = code_image('E', 14, 3, 2, 5000);
  // Byte 10 belongs to the size word, so the image arrives complete but fails the whole-file
  // check. Its identity still gives the name of the old file.
  broken[10] ^= 0x40;
  radio.sim->code_store(broken);
  ASSERT_EQ(radio.open(), 1);
  // The path argument is optional: null is accepted both on failure and on success.
  EXPECT_EQ(radio_code_read_to_file(drive.run, nullptr), 0);
  EXPECT_EQ(drive.get("C:\\BIN\\Q2G14302.BIN"), old);
  // The read collects its data in _RADTEMP.BIN, which must be gone after a failure as well.
  EXPECT_FALSE(dosfs_exists("C:\\BIN\\_RADTEMP.BIN"));
  // Same identity as the broken image, so the target name is unchanged and the old file is now
  // replaced.
  radio.sim->code_store(code_image('E', 14, 3, 2, 5000));
  EXPECT_EQ(radio_code_read_to_file(drive.run, nullptr), 1);
  EXPECT_EQ(drive.get("C:\\BIN\\Q2G14302.BIN"), code_image('E', 14, 3, 2, 5000));
}

TEST(RadioCodeSearch, OnlyFilesOfTheCodeExtensionThatHoldTheRadiosCode) {
  CodeDrive drive;
  CodeRadio radio(drive.run);
  ASSERT_EQ(radio.open(), 1);  // factory code 'E', 13, 3, 50
  const Bytes same = code_image('E', 13, 3, 50);
  ASSERT_TRUE(drive.put("C:\\BIN\\A.BIN", code_image('E', 13, 3, 51)));
  ASSERT_TRUE(drive.put("C:\\BIN\\_RADTEMP.BIN", same));  // an unfinished read
  ASSERT_TRUE(drive.put("C:\\BIN\\MINE.BIZ", same));      // the same name in both kinds
  ASSERT_TRUE(drive.put("C:\\BIN\\MINE.BIN", code_image('F', 13, 3, 50)));
  std::string path;
  EXPECT_EQ(radio_code_search(drive.run, path), 0);
  // Z.BIN is created before Y.BIN, yet Y.BIN is expected: the order of the listing decides, not
  // the order of creation.
  ASSERT_TRUE(drive.put("C:\\BIN\\Z.BIN", same));
  ASSERT_TRUE(drive.put("C:\\BIN\\Y.BIN", same));
  EXPECT_EQ(radio_code_search(drive.run, path), 1);
  EXPECT_EQ(path, "C:\\BIN\\Y.BIN");  // the first listed
  namespace f = settings_field;
  // With the extension set to BIZ the two matching BIN files no longer count, and MINE.BIZ, passed
  // over before, is found.
  drive.run.settings.set_text(f::RADIO_CODE_EXT, f::EXT_WIDTH, "BIZ");
  EXPECT_EQ(radio_code_search(drive.run, path), 1);
  EXPECT_EQ(path, "C:\\BIN\\MINE.BIZ");
}

// A refused file sends no write command, leaves the radio without code and keeps the record; a
// written one removes the record.
TEST(PendingFlash, AResumeChecksTheFileAgainstTheRadioAndRemovesTheRecord) {
  SimProfile profile;
  profile.mode = SimMode::LOADER;  // the radio lost its code
  struct Case {
    Bytes file;
    bool flashed;
  };
  // The radio reports its loader's protocol (6) where the ROM generation would be, so
  // the ROM rules cannot refuse a file here; the others still do.
  const Case cases[] = {{code_image('E', 14, 3, 2, 5000), true},
                        {code_image('P', 14, 3, 2, 5000), false},  // not for this radio
                        {code_image('E', 14, 4, 2, 5000), false},  // not for a 256 K flash
                        {code_image('E', 4, 3, 2, 5000), false}};  // group 4
  for (const Case& c : cases) {
    CodeDrive drive;
    CodeRadio radio(drive.run, profile);
    ASSERT_EQ(radio.open(), 1);
    ASSERT_TRUE(drive.put("C:\\BIN\\NEW.BIN", c.file));
    // Written after the open, because the record takes the radio's identity from the status. Made
    // earlier, it could fail the identity comparison in the lookup.
    pending_flash_record(drive.run, "C:\\BIN\\NEW.BIN");
    // The first file has version 3, which the hardware check refuses on ROM 6. It passes here only
    // because the loader's 6 is not taken for a ROM generation.
    EXPECT_EQ(pending_flash_resume(drive.run), c.flashed ? 1 : 0);
    EXPECT_EQ(radio.count(KEY_CODE_WRITE), c.flashed ? 1 : 0);
    EXPECT_EQ(radio.sim->code(), c.flashed ? c.file : Bytes{});
    EXPECT_EQ(dosfs_exists("C:\\BIN\\TMPFILE.ROM"), !c.flashed);
  }
}

TEST(RadioCodeFlash, AFailedDownloadKeepsItsRecord) {
  CodeDrive drive;
  SimFaults faults;
  // Only the code write is made to fail, so the session opens normally and the record has been
  // stored by the time the error comes back.
  faults.forced_status[KEY_CODE_WRITE] = 21;
  CodeRadio radio(drive.run, SimProfile{}, faults);
  ASSERT_EQ(radio.open(), 1);
  ASSERT_TRUE(drive.put("C:\\BIN\\NEW.BIN", code_image('E', 14, 3, 2, 5000)));
  EXPECT_EQ(radio_code_flash(drive.run, "C:\\BIN\\NEW.BIN"), 0);
  std::string path;
  // The lookup rather than a plain existence test, so the kept record is shown to be usable: right
  // size, right identity, path in the code directory.
  EXPECT_EQ(pending_flash_lookup(drive.run, path), 1);
  EXPECT_EQ(path, "C:\\BIN\\NEW.BIN");
}

// The three results are 1 for an entry kept, 2 for nothing to keep and 0 for a reply that cannot
// be used. Only 0 shows an error.
TEST(AdiDirectory, WhatTheRadioAnswers) {
  const uint8_t identity[6] = {0, 3, 0, 12, 0, 1};
  struct Case {
    const char* name;
    const char* profile;
    bool block;       // an "ADI1" block in flash
    int reply_bytes;  // -1: the reply as it comes
    int result;
    int asked;  // directory commands sent
  };
  const Case cases[] = {
      {"a block", "qvr2", true, -1, 1, 1},
      {"no block", "qvr2", false, -1, 2, 1},
      {"a reply without entries", "qvr2", true, 0, 2, 1},
      {"a reply cut inside an entry", "qvr2", true, 13, 0, 1},
      {"ROM 6", "rom6", true, -1, 2, 0},
  };
  for (const Case& c : cases) {
    CodeDrive drive;
    SimProfile profile;
    ASSERT_TRUE(sim_profile_named(c.profile, profile));
    SimFaults faults;
    // A length of 0 is a forced empty reply, which is different from -1, where the simulator's own
    // reply is left alone.
    if (c.reply_bytes >= 0) faults.reply_length[SIM_KEY_DIRECTORY] = c.reply_bytes;
    CodeRadio radio(drive.run, profile, faults);
    if (c.block) radio.sim->flash_block_store(adi_image("ADI1", identity));
    ASSERT_EQ(radio.open(), 1) << c.name;
    EXPECT_EQ(adi_directory_read(drive.run, drive.run.radio.rom_generation), c.result) << c.name;
    // With ROM 6 the answer is 2 without a single directory command, even though a block was
    // stored.
    EXPECT_EQ(radio.count(SIM_KEY_DIRECTORY), c.asked) << c.name;
    EXPECT_EQ(drive.video.saw("Error: Reading ADI/DSP Code Information"), c.result == 0) << c.name;
  }
}

TEST(AdiDirectory, ThirtyEntriesKeepTheLastOfTheLastTen) {
  CodeDrive drive;
  CodeRadio radio(drive.run);
  // Names run from AD00 to AD29, and the second identity byte carries the same number, so both the
  // kept name and the saved file name reveal which entry was kept.
  for (uint8_t i = 0; i < 30; ++i) {
    const char name[4] = {'A', 'D', static_cast<char>('0' + i / 10),
                          static_cast<char>('0' + i % 10)};
    const uint8_t identity[6] = {0, i, 0, 12, 0, 1};
    radio.sim->flash_block_store(adi_image(name, identity, 64));
  }
  ASSERT_EQ(radio.open(), 1);
  EXPECT_EQ(adi_directory_read(drive.run, 8), 1);
  // The block name takes bytes 2 to 5 of an entry. The identity follows it from byte 6.
  EXPECT_EQ(std::string(drive.run.adi_entry.begin() + 2, drive.run.adi_entry.begin() + 6), "AD29");
  std::string path;
  EXPECT_EQ(adi_code_save(drive.run, path), 1);
  // The last block has identity bytes 29, 12 and 1 at entry bytes 7, 9 and 11. The name puts the 1
  // between the other two: ADI + 29 + 1 + 12.
  EXPECT_EQ(path, "C:\\BIN\\ADI29112.ADI");
}

// The count of block reads shows where the data came from: it stays at 1 while the disk copy
// matches and rises to 2 once the copy's identity differs.
TEST(AdiCode, ASavedCopyOfTheSameBlockIsNotReadAgain) {
  CodeDrive drive;
  const uint8_t identity[6] = {0, 3, 0, 12, 0, 1};
  const Bytes block = adi_image("ADI1", identity, 3000);
  CodeRadio radio(drive.run);
  radio.sim->flash_block_store(block);
  ASSERT_EQ(radio.open(), 1);
  ASSERT_EQ(adi_directory_read(drive.run, 8), 1);
  std::string path;
  ASSERT_EQ(adi_code_save(drive.run, path), 1);
  ASSERT_EQ(path, "C:\\BIN\\ADI03112.ADI");
  EXPECT_EQ(adi_code_read_step(drive.run, path, 8), 1);
  EXPECT_EQ(radio.count(KEY_BLOCK_READ), 1);
  EXPECT_EQ(drive.get(path), block);
  EXPECT_EQ(adi_code_read_step(drive.run, path, 8), 1);
  EXPECT_EQ(radio.count(KEY_BLOCK_READ), 1);  // taken from the disk
  // A file whose identity differs from the radio's block is read again.
  Bytes other = block;
  // A block starts with its 4-byte name, so byte 7 is identity byte 3. It goes from 12 to 13 while
  // name and length stay the same.
  other[7] = 13;
  ASSERT_TRUE(drive.put(path, other));
  EXPECT_EQ(adi_code_read_step(drive.run, path, 8), 1);
  EXPECT_EQ(radio.count(KEY_BLOCK_READ), 2);
  // The second read has to overwrite the differing file, not just ignore it.
  EXPECT_EQ(drive.get(path), block);
}

// One byte over the limit is refused at the read, before the file could be relied on for writing
// the block back later.
TEST(AdiCode, ABlockTooLongToWriteBackStopsTheRoad) {
  CodeDrive drive;
  const uint8_t identity[6] = {0, 3, 0, 12, 0, 1};
  CodeRadio radio(drive.run);
  radio.sim->flash_block_store(adi_image("ADI1", identity, ADI_FILE_MAX + 1));
  ASSERT_EQ(radio.open(), 1);
  EXPECT_EQ(adi_code_read_step(drive.run, "C:\\BIN\\BIG.ADI", 8), 0);
  EXPECT_TRUE(drive.video.saw("       ADI Code File is too large."));
}

TEST(AdiCode, AFailedReadLeavesNoFileThatCouldPassForACopy) {
  CodeDrive drive;
  SimFaults faults;
  faults.forced_status[KEY_BLOCK_READ] = 22;
  CodeRadio radio(drive.run, SimProfile{}, faults);
  ASSERT_EQ(radio.open(), 1);
  // The file already there has the layout of a block: four name bytes, then an identity. Were it
  // left after the failed read, a later step might take it for a saved copy.
  ASSERT_TRUE(drive.put("C:\\BIN\\X.ADI", {1, 2, 3, 4, 0, 3, 0, 12, 0, 1}));
  EXPECT_EQ(adi_code_read_step(drive.run, "C:\\BIN\\X.ADI", 8), 0);
  EXPECT_FALSE(dosfs_exists("C:\\BIN\\X.ADI"));
  EXPECT_TRUE(drive.video.saw("Error: Reading ADI/DSP Flash Code"));
}

TEST(AdiCode, WritingAFileAddsItsBlock) {
  CodeDrive drive;
  const uint8_t identity[6] = {0, 3, 0, 12, 0, 1};
  CodeRadio radio(drive.run);
  ASSERT_EQ(radio.open(), 1);
  // Both rounds use the name ADI7, so the second, at the largest size allowed, must replace the
  // 100-byte block of the first.
  for (size_t size : {size_t{100}, size_t{ADI_FILE_MAX}}) {
    const Bytes file = adi_image("ADI7", identity, size);
    ASSERT_TRUE(drive.put("C:\\BIN\\NEW.ADI", file));
    EXPECT_EQ(adi_code_write_step(drive.run, "C:\\BIN\\NEW.ADI"), 1) << size;
    EXPECT_EQ(radio.sim->flash_block("ADI7"), file) << size;
  }
  // A lower bound, since a large block may need more than one write command; each of the two
  // rounds needs at least one.
  EXPECT_EQ(radio.count(KEY_FLASH_WRITE) >= 2, true);
}

// For this type the save itself reads the block from flash, and the following read step must
// accept that file instead of asking the radio again.
TEST(AdiCode, TheKolibLinesDspBlockIsSavedAsTemphpAndWrittenBack) {
  CodeDrive drive;
  SimProfile profile;
  ASSERT_TRUE(sim_profile_named("kolib", profile));
  profile.dsp_block = true;
  CodeRadio radio(drive.run, profile);
  ASSERT_EQ(radio.open(), 1);
  const Bytes block = radio.sim->flash_block("DSP1");
  // Without this check an empty block would make the later comparisons pass with no data moved.
  ASSERT_FALSE(block.empty());
  EXPECT_EQ(adi_directory_read(drive.run, drive.run.radio.rom_generation), 1);
  EXPECT_EQ(std::string(drive.run.adi_entry.begin() + 2, drive.run.adi_entry.begin() + 6), "DSP1");
  std::string path;
  ASSERT_EQ(adi_code_save(drive.run, path), 1);
  EXPECT_EQ(path, "C:\\BIN\\TEMPHP.ADI");
  EXPECT_EQ(drive.get(path), block);
  EXPECT_EQ(adi_code_read_step(drive.run, path, drive.run.radio.rom_generation), 1);
  // The count is taken after both the save and the read step, so a second read by the step would
  // make it 2.
  EXPECT_EQ(radio.count(KEY_BLOCK_READ), 1);  // read once, by the save
  EXPECT_EQ(adi_code_write_step(drive.run, path), 1);
  EXPECT_EQ(radio.count(KEY_FLASH_WRITE) >= 1, true);
  EXPECT_EQ(radio.sim->flash_block("DSP1"), block);
}

}  // namespace
