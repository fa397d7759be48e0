// Tables 2 and 3, the trunked system tables.
#include "radio/codec/tables/tables_trunked.h"

#include <gtest/gtest.h>

#include "radio/codec/image/image_errors.h"
#include "radio/codec/tables/system_tables_testutil.h"
#include "radio/codec/tables/tables_freq.h"

namespace {

using N = NameListId;
using Bytes = std::vector<uint8_t>;

constexpr int SUB = 6;  // the sub-block header after the object header

// Systems T, C, T; the first uses the second of three trunked sets, both trunked
// systems a group set.
struct TrunkBench : TablesABench {
  TrunkBench() {
    // The sets differ in length on purpose: TA holds three frequencies and TB one, so their
    // sub-blocks take 12 and 8 bytes, and a wrong offset cannot land on the right set by chance.
    add_trunked_set(*p, "TA", {806.0125, 806.0375, 806.0625});
    add_trunked_set(*p, "TB", {806.5125});
    add_trunked_set(*p, "TC", {807.0125, 807.0375});
    add_group_set(*p, "GS0", 1);
    add_group_set(*p, "GS1", 1);
    add_system(*p, "T1", 'T');
    add_system(*p, "C1", 'C');
    add_system(*p, "T2", 'T');
    set(p->systems[0], sys::FREQ_SET_NAME, "TB");
    set(p->systems[0], sys::GROUP_SET_NAME, "GS1");
    set(p->systems[2], sys::FREQ_SET_NAME, "TA");
    set(p->systems[2], sys::GROUP_SET_NAME, "GS0");
  }
  // The name lists are written along with the table because the records hold positions and
  // offsets, not names; position 1 has to become "GS1" again when read. Each call runs begin() and
  // the writer again, so set the personality's fields first.
  Bytes build(TableWriter w, int table) {
    begin();
    EXPECT_TRUE(write(w, {N::systems, N::group_sets, N::trunk_sets}));
    return table_bytes(table);
  }
  // Cuts one record out of the table. r counts records, and only trunked systems have one, so r =
  // 1 is systems[2] and not the conventional systems[1]. For table 3 that record starts at 6 + 4 +
  // 12 + 14 = 36.
  Bytes record(TableWriter w, int table, int fixed, int size, int r) {
    const Bytes t = build(w, table);
    const long at = SUB + 4 + fixed + size * r;
    return Bytes(t.begin() + at, t.begin() + at + size);
  }
  // Loads the image under the given revision and format and runs one reader on a fresh
  // personality. Passing an older number changes only what the image is taken for; the table bytes
  // stay as the current writer left them.
  std::unique_ptr<Personality> read(TableReader reader, int revision = DESCRIPTOR_REVISION,
                                    int format = DESCRIPTOR_FORMAT) {
    load(revision, format);
    auto out = reader_personality();
    // Table 1 has given the systems their types and names before these readers run.
    for (int i = 0; i < section_count(*p, Section::systems); ++i) {
      set(out->systems[size_t(i)], sys::TYPE, get(p->systems[size_t(i)], sys::TYPE));
      set(out->systems[size_t(i)], sys::NAME, get(p->systems[size_t(i)], sys::NAME));
    }
    CodecRun r{ctx, *image, *out};
    EXPECT_TRUE(reader(r)) << image->error;
    return out;
  }
};

TEST(TrunkedTables, AbsentWithoutTrunkedSystems) {
  TablesABench b;
  add_system(*b.p, "C1", 'C');
  b.begin();
  ASSERT_TRUE(b.write(table_write_trunked_options));
  ASSERT_TRUE(b.write(table_write_trunked_sites));
  ASSERT_TRUE(b.write(table_write_trunk_channels));
  // The writers succeed even with nothing to write, so absence shows only as -1 for the table's
  // position, not as a failed call.
  for (int t : {2, 3, 5}) EXPECT_EQ(b.table_at(t), -1) << t;
}

TEST(TrunkedTables, Table2FixedPartAndRecords) {
  TrunkBench b;
  RadioOptionsBlock& o = b.p->options;
  set(o, opt::CCT_TIMEOUT, 2.5);
  set(o, opt::DATA_FLAGS, uint8_t(0x0C));
  set(o, opt::ICALL_MIN_RING_VOLUME, uint8_t(5));
  set(o, opt::TX_DATA_LOCKOUT, 1.0);
  set(o, opt::RX_DATA_LOCKOUT, 63.5);
  set(o, opt::QUEUED_TIMEOUT, uint8_t(250));
  set(o, opt::XQP_SCAN_HANG_TIME, uint8_t(9));
  set(b.p->systems[0], sys::P1_SYSTEM_NAME, "C1");
  set(b.p->systems[0], sys::SYSTEM_FLAGS, uint8_t(0x10));
  set(b.p->systems[0], sys::TX_POWER, uint8_t(0x05));
  set(b.p->systems[2], sys::TX_POWER, uint8_t(0));
  const Bytes t = b.build(table_write_trunked_options, 2);
  // The sub-block header gives its own size 4, the record start 12 (4 + 8 fixed bytes), then 2
  // records of 2 bytes. The timeouts are stored doubled: 2.5 becomes 5, 1.0 becomes 2 and 63.5
  // becomes 127. Ring volume 5 is stored as 5 x 8 = 0x28. Each record starts with the position of
  // its group set, here 1 and 0.
  EXPECT_EQ(Bytes(t.begin() + SUB, t.end()),
            (Bytes{4, 12, 2, 2, 5, 0, 0x0F, 0x28, 2, 127, 250, 9, 1, 0x0F, 0, 0}));
  auto out = b.read(table_read_trunked_options);
  EXPECT_EQ(get(out->options, opt::CCT_TIMEOUT), 2.5);
  EXPECT_EQ(get(out->options, opt::ICALL_MIN_RING_VOLUME), 5);
  EXPECT_EQ(get(out->options, opt::DATA_FLAGS) & 0x0C, 0x0C);
  EXPECT_EQ(get(out->options, opt::RX_DATA_LOCKOUT), 63.5);
  EXPECT_EQ(get(out->options, opt::QUEUED_TIMEOUT), 250);
  EXPECT_EQ(get(out->systems[0], sys::GROUP_SET_NAME), "GS1");
  EXPECT_EQ(get(out->systems[2], sys::GROUP_SET_NAME), "GS0");
  // Transmit power does not survive the round trip bit for bit: 0x05 went in and 0x07 comes back,
  // while 0 stays 0.
  EXPECT_EQ(get(out->systems[0], sys::TX_POWER), 0x07);
  EXPECT_EQ(get(out->systems[2], sys::TX_POWER), 0);
  EXPECT_TRUE(get(out->systems[0], sys::SYSTEM_FLAGS) & 0x10);
}

TEST(TrunkedTables, Table2RingVolumeNoneAndOlderImages) {
  TrunkBench b;
  set(b.p->options, opt::ICALL_MIN_RING_VOLUME, uint8_t(0xFF));
  set(b.p->options, opt::QUEUED_TIMEOUT, uint8_t(200));
  // 0xFF is stored as it is, without the factor of 8 that other volumes get, so it reads back as
  // 0xFF.
  EXPECT_EQ(b.build(table_write_trunked_options, 2)[SUB + 4 + 3], 0xFF);
  auto out = b.read(table_read_trunked_options, 3);
  EXPECT_EQ(get(out->options, opt::ICALL_MIN_RING_VOLUME), 0xFF);
  // At revision 3 the queued timeout is not taken from the table: the 200 written above is ignored
  // and the reader's starting value stays.
  EXPECT_EQ(get(out->options, opt::QUEUED_TIMEOUT),
            get(b.reader_personality()->options, opt::QUEUED_TIMEOUT));
}

TEST(TrunkedTables, Table3RecordsOffsetsAndPriority) {
  TrunkBench b;
  SystemRecord& t1 = b.p->systems[0];
  set(t1, sys::SITE_ID, uint8_t(9));
  set(t1, sys::UNIT_ID, uint16_t(0x1234));
  set(t1, sys::FAILSOFT_CHANNEL, uint8_t(4));
  set(t1, sys::PRIORITY_SYSTEM, uint8_t(3));
  set(t1, sys::SYSTEM_SCAN_FLAGS, uint8_t(0x04));
  set(b.p->trunked_sets[1], tset::CC_LIMIT, uint8_t(2));
  set(b.p->options, opt::OPTIONS_980, uint8_t(0x40));
  // TB follows TA's sub-block: 4 + 2 + 3 frequencies x 2 bytes on the 800 MHz band.
  EXPECT_EQ(b.record(table_write_trunked_sites, 3, 12, 14, 0),
            (Bytes{9, 1, 0x12, 0x34, 0, 12, 0, 0, 0x06, 4, 1, 0xFF, 0xFF, 0}));
  EXPECT_EQ(b.record(table_write_trunked_sites, 3, 12, 14, 1)[4], 0);  // TA is the first set
  // Table 5 must be in the image before table 3 is read: a record names its frequency set by
  // sub-block offset, and 12 can become "TB" only by finding the sub-block that starts there.
  ASSERT_TRUE(b.write(table_write_trunk_channels));
  auto out = b.read(table_read_trunked_sites);
  const SystemRecord& back = out->systems[0];
  EXPECT_EQ(get(back, sys::SITE_ID), 9);
  EXPECT_EQ(get(back, sys::UNIT_ID), 0x1234);
  EXPECT_EQ(get(back, sys::FREQ_SET_NAME), "TB");
  EXPECT_EQ(get(out->systems[2], sys::FREQ_SET_NAME), "TA");
  EXPECT_EQ(get(back, sys::FAILSOFT_CHANNEL), 4);
  EXPECT_EQ(get(back, sys::PRIORITY_SYSTEM), 3);
  EXPECT_EQ(get(back, sys::SYSTEM_SCAN_FLAGS) & 0x04, 0x04);
  EXPECT_EQ(get(back, sys::SYSTEM_FLAGS) & 0x80, 0x80);
}

TEST(TrunkedTables, CcLimitOutsideOneToThreeIsWrittenAsZero) {
  // No scan flag is set in this bench, so byte 8 holds the limit alone and can be compared whole.
  for (int limit : {0, 1, 3, 4, 255}) {
    TrunkBench b;
    set(b.p->trunked_sets[1], tset::CC_LIMIT, uint8_t(limit));
    const int expected = limit >= 1 && limit <= 3 ? limit : 0;
    EXPECT_EQ(b.record(table_write_trunked_sites, 3, 12, 14, 0)[8], expected) << limit;
  }
}

TEST(TrunkedTables, PriorityPositions) {
  // The stored byte is the number of trunked systems among systems 1..priority, less one. With T,
  // C, T, priority 3 counts two and gives 1, and priority 1 gives 0. Priority 200 stops at the
  // last system and also gives 1. Priority 0, or bit 0x40 of options_980 being off, gives 0xFF.
  struct Case {
    int priority;
    uint8_t option_980;
    uint8_t r10;
  } cases[] = {{3, 0x40, 1}, {1, 0x40, 0}, {0, 0x40, 0xFF}, {3, 0x00, 0xFF}, {200, 0x40, 1}};
  for (const Case& c : cases) {
    TrunkBench b;
    set(b.p->systems[0], sys::PRIORITY_SYSTEM, uint8_t(c.priority));
    set(b.p->options, opt::OPTIONS_980, c.option_980);
    EXPECT_EQ(b.record(table_write_trunked_sites, 3, 12, 14, 0)[10], c.r10) << c.priority;
  }
  // A conventional system first: no trunked system among systems 1..1.
  TablesABench b;
  add_system(*b.p, "C1", 'C');
  add_system(*b.p, "T1", 'T');
  set(b.p->systems[1], sys::PRIORITY_SYSTEM, uint8_t(1));
  set(b.p->options, opt::OPTIONS_980, uint8_t(0x40));
  b.begin();
  ASSERT_TRUE(b.write(table_write_trunked_sites));
  EXPECT_EQ(b.table_bytes(3)[SUB + 4 + 12 + 10], 0xFF);
}

TEST(TrunkedTables, P1SystemAndChannel) {
  TrunkBench b;
  add_conv_channel(*b.p, "CH1", 851.0);
  add_conv_channel(*b.p, "CH2", 852.0);
  add_conv_set(*b.p, "CS", 2);
  set(b.p->systems[1], sys::FREQ_SET_NAME, "CS");
  set(b.p->systems[0], sys::P1_SYSTEM_NAME, "C1");
  set(b.p->systems[0], sys::P1_CHANNEL_NAME, "CH2");
  set(b.p->systems[2], sys::P1_SYSTEM_NAME, "NOSUCH");
  set(b.p->systems[2], sys::P1_CHANNEL_NAME, "CH2");
  Bytes r = b.record(table_write_trunked_sites, 3, 12, 14, 0);
  // Byte 11 is the zero-based position among all systems, conventional ones included, so C1 is 1.
  // Byte 12 is the position of the channel within that system's conventional set, where CH2
  // follows CH1.
  EXPECT_EQ(r[11], 1);
  EXPECT_EQ(r[12], 1);
  r = b.record(table_write_trunked_sites, 3, 12, 14, 1);
  EXPECT_EQ(r[11], 0xFF);
  EXPECT_EQ(r[12], 0xFF);  // no system: no channel either

  // Gives the reader's personality the chain a channel position is resolved through: system C1 to
  // set CS to its second channel CH2.
  auto copy_sets = [&](Personality& out) {
    for (size_t k = 0; k < 2; ++k) out.conv_channels[k] = b.p->conv_channels[k];
    out.conv_sets[0] = b.p->conv_sets[0];
    set(out.systems[1], sys::FREQ_SET_NAME, "CS");
  };
  auto out = b.read(table_read_trunked_sites);
  EXPECT_EQ(get(out->systems[0], sys::P1_SYSTEM_NAME), "C1");
  EXPECT_EQ(get(out->systems[2], sys::P1_SYSTEM_NAME), "");
  // The channel name needs the conventional sets read before: read again with them.
  copy_sets(*out);
  CodecRun again{b.ctx, *b.image, *out};
  ASSERT_TRUE(table_read_trunked_sites(again));
  EXPECT_EQ(get(out->systems[0], sys::P1_CHANNEL_NAME), "CH2");

  // The image still holds system position 1 in byte 11; only the format passed to the loader
  // differs, so the empty name comes from the format check and not from the data.
  auto old_format = b.read(table_read_trunked_sites, DESCRIPTOR_REVISION, 5);
  EXPECT_EQ(get(old_format->systems[0], sys::P1_SYSTEM_NAME), "");
}

TEST(TrunkedTables, Table3FixedPartByRevision) {
  TrunkBench b;
  RadioOptionsBlock& o = b.p->options;
  set(o, opt::WIDE_SCAN_CC_LOOP, uint8_t(16));
  set(o, opt::PRIORITY_SCAN_TIME, uint8_t(3));
  set(o, opt::DATA_PORT_BAUD, uint8_t(4));
  set(o, opt::DATA_PORT_PARITY, uint8_t(1));
  set(o, opt::OPTIONS_992, uint8_t(0x06));
  // Seven different values, so that two fields swapped in the writer would show in the byte
  // comparison below.
  const uint8_t veltrane[] = {31, 30, 29, 28, 15, 77, 14};
  set(o, opt::VELTRANE_PRIORITY_MIN, veltrane[0]);
  set(o, opt::VELTRANE_PRIORITY_TRANSITION, veltrane[1]);
  set(o, opt::VELTRANE_OTHER_MIN, veltrane[2]);
  set(o, opt::VELTRANE_OTHER_TRANSITION, veltrane[3]);
  set(o, opt::VELTRANE_SWITCH_DELTA, veltrane[4]);
  set(o, opt::VELTRANE_SAMPLE_TIME, veltrane[5]);
  set(o, opt::VELTRANE_SENSITIVITY, veltrane[6]);
  set(o, opt::SCAN_TYPE_FLAGS, uint8_t(0x03));
  const Bytes t = b.build(table_write_trunked_sites, 3);
  // The records start at 16, which is 4 header bytes plus 12 fixed bytes. The comparison stops
  // there and leaves the records out.
  EXPECT_EQ(Bytes(t.begin() + SUB, t.begin() + SUB + 16),
            (Bytes{4, 16, 2, 14, 16, 3, 4, 0x78, 31, 30, 29, 28, 15, 77, 14, 3}));
  auto out = b.read(table_read_trunked_sites);
  EXPECT_EQ(get(out->options, opt::DATA_PORT_PARITY), 1);
  EXPECT_EQ(get(out->options, opt::OPTIONS_992) & 0x06, 0x06);
  EXPECT_EQ(get(out->options, opt::VELTRANE_SAMPLE_TIME), 77);
  EXPECT_EQ(get(out->options, opt::VELTRANE_SENSITIVITY), 14);
  EXPECT_EQ(get(out->options, opt::SCAN_TYPE_FLAGS) & 0x03, 0x03);
  // Under revision 9 the reader takes the leading fixed bytes, such as the loop count 16, but
  // leaves the sample time at its starting value even though the bytes are there.
  auto old = b.read(table_read_trunked_sites, 9);
  EXPECT_EQ(get(old->options, opt::VELTRANE_SAMPLE_TIME),
            get(b.reader_personality()->options, opt::VELTRANE_SAMPLE_TIME));
  EXPECT_EQ(get(old->options, opt::WIDE_SCAN_CC_LOOP), 16);
}

TEST(TrunkedTables, Table3HostileAndShortRecords) {
  TrunkBench b;
  set(b.p->systems[0], sys::P1_SYSTEM_NAME, "C1");
  set(b.p->systems[0], sys::P1_CHANNEL_NAME, "KEEP");
  b.build(table_write_trunked_sites, 3);
  // The image is damaged after a normal write, so each bad byte sits in an otherwise valid record.
  // The reader has to succeed and replace every bad value with a bounded one instead of failing
  // the table.
  const int records = b.table_at(3) + SUB + 4 + 12;
  b.image->flash[size_t(records + 11)] = 200;   // P1 system 200 of 3
  b.image->flash[size_t(records + 10)] = 0xFE;  // priority far beyond the systems
  b.image->flash[size_t(records + 4)] = 0x7F;   // an offset no set starts at
  b.image->flash[size_t(records + 5)] = 0xFF;
  auto out = b.read(table_read_trunked_sites);
  EXPECT_EQ(get(out->systems[0], sys::P1_SYSTEM_NAME), "");
  EXPECT_EQ(get(out->systems[0], sys::PRIORITY_SYSTEM), 4);   // the system count + 1
  EXPECT_EQ(get(out->systems[0], sys::FREQ_SET_NAME), "TA");  // no match: set 0

  // Records of 12 bytes leave the P1 channel names as they are.
  TrunkBench s;
  s.build(table_write_trunked_sites, 3);
  // This is the record size byte of the sub-block header. At 12, a record ends with byte 11, so
  // the P1 channel in byte 12 no longer belongs to it.
  s.image->flash[size_t(s.table_at(3) + SUB + 3)] = 12;
  s.load();
  // read() cannot be used here, since it starts from a fresh personality, and "KEEP" has to be in
  // place before the reader runs.
  auto keep = s.reader_personality();
  for (int i = 0; i < 3; ++i)
    set(keep->systems[size_t(i)], sys::TYPE, get(s.p->systems[size_t(i)], sys::TYPE));
  set(keep->systems[0], sys::P1_CHANNEL_NAME, "KEEP");
  CodecRun r{s.ctx, *s.image, *keep};
  ASSERT_TRUE(table_read_trunked_sites(r));
  EXPECT_EQ(get(keep->systems[0], sys::P1_CHANNEL_NAME), "KEEP");
}

TEST(TrunkedTables, SubBlockOffsetsFindTheirSets) {
  TrunkBench b;
  b.begin();
  ASSERT_TRUE(b.write(table_write_trunk_channels, {N::trunk_sets}));
  b.load();
  const int fixed = 2, size = 2;
  EXPECT_EQ(trunk_set_subblock_offset(*b.p, "TA", fixed, size), 0);
  // TA takes 4 + 2 + 3 x 2 = 12 bytes and TB takes 4 + 2 + 1 x 2 = 8, which puts TC at 20.
  EXPECT_EQ(trunk_set_subblock_offset(*b.p, "TB", fixed, size), 12);
  EXPECT_EQ(trunk_set_subblock_offset(*b.p, "TC", fixed, size), 20);
  // An unknown name gives 0, the same as the first set, so callers cannot tell the two apart by
  // the result. An offset inside a sub-block, such as 14 below, likewise gives index 0.
  EXPECT_EQ(trunk_set_subblock_offset(*b.p, "NONE", fixed, size), 0);
  EXPECT_EQ(trunk_set_index_at(*b.image, 12), 1);
  EXPECT_EQ(trunk_set_index_at(*b.image, 20), 2);
  EXPECT_EQ(trunk_set_index_at(*b.image, 14), 0);
}

}  // namespace
