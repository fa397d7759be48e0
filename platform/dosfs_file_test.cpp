// Creating, replacing, removing and listing files through the DOS layer.
#include <sys/resource.h>

#include <csignal>

#include "platform/platform_testutil.h"

namespace {

using FileTest = DriveFixture;

TEST_F(FileTest, NewNamesAreCreatedUpperCase) {
  ASSERT_TRUE(dosfs_write_file("C:\\new.qvr", bytes_of("one")));
  EXPECT_EQ(host_text("NEW.QVR"), "one");
  EXPECT_FALSE(host_exists("new.qvr"));
  ASSERT_TRUE(dosfs_make_dir("c:\\pool"));
  EXPECT_TRUE(dosfs_is_dir("C:\\POOL"));
  ASSERT_TRUE(dosfs_write_file("pool\\set.tfq", bytes_of("s")));
  EXPECT_EQ(host_text("POOL/SET.TFQ"), "s");
  EXPECT_FALSE(dosfs_make_dir("C:\\Pool"));  // already there, whatever the case
  DosFile w;
  ASSERT_TRUE(w.create_work("c:\\track.tmp"));
  EXPECT_TRUE(host_exists("TRACK.TMP"));
}

TEST_F(FileTest, ReplacementKeepsTheExistingHostName) {
  put_host_file("Abc.Qvr", "old");
  ASSERT_TRUE(dosfs_write_file("C:\\ABC.QVR", bytes_of("new"), 0600));
  EXPECT_EQ(host_text("Abc.Qvr"), "new");
  EXPECT_FALSE(host_exists("ABC.QVR"));
  struct stat st {};
  ASSERT_EQ(stat(host("Abc.Qvr").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  ASSERT_TRUE(dosfs_write_file("C:\\ABC.QVR", bytes_of("newer")));
  ASSERT_EQ(stat(host("Abc.Qvr").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644u);
  EXPECT_EQ(temp_files(), 0);
}

TEST_F(FileTest, UnfinishedReplacementLeavesTheOldFile) {
  put_host_file("P.QVR", "old contents");
  {
    DosFile f;
    ASSERT_TRUE(f.open_replace("C:\\P.QVR"));
    ASSERT_TRUE(f.write(bytes_of("partial")));
    EXPECT_EQ(temp_files(), 1);
    f.abandon();
  }
  EXPECT_EQ(host_text("P.QVR"), "old contents");
  EXPECT_EQ(temp_files(), 0);
  {
    DosFile f;
    ASSERT_TRUE(f.open_replace("C:\\P.QVR"));
    ASSERT_TRUE(f.write(bytes_of("dropped")));
    DosFile moved = std::move(f);  // the temporary follows the handle
    EXPECT_FALSE(f.is_open());
  }
  EXPECT_EQ(host_text("P.QVR"), "old contents");
  EXPECT_EQ(temp_files(), 0);
}

TEST_F(FileTest, FailedCommitRemovesTheTemporary) {
  // The target is a directory: the rename cannot replace it.
  ASSERT_EQ(mkdir(host("DIR.QVR").c_str(), 0755), 0);
  EXPECT_FALSE(dosfs_write_file("C:\\DIR.QVR", bytes_of("x")));
  EXPECT_TRUE(dosfs_is_dir("C:\\DIR.QVR"));
  EXPECT_EQ(temp_files(), 0);

  // The directory vanishes between open and commit.
  ASSERT_EQ(mkdir(host("GONE").c_str(), 0755), 0);
  DosFile f;
  ASSERT_TRUE(f.open_replace("C:\\GONE\\X.DAT"));
  ASSERT_TRUE(f.write(bytes_of("x")));
  std::filesystem::remove_all(host("GONE"));
  EXPECT_FALSE(f.commit());
  EXPECT_FALSE(f.is_open());

  // No such directory at all.
  EXPECT_FALSE(dosfs_write_file("C:\\NONE\\X.DAT", bytes_of("x")));
  EXPECT_FALSE(dosfs_write_file("C:\\", bytes_of("x")));
}

TEST_F(FileTest, WriteThatFailsPartWayLeavesTheOldFile) {
  put_host_file("BIG.DAT", "old");
  std::string data(64 * 1024, 'n');
  // A file size limit makes the write itself fail (EFBIG), even for root.
  auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit old_limit{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old_limit), 0);
  rlimit small = old_limit;
  small.rlim_cur = 4096;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  bool ok = dosfs_write_file("C:\\BIG.DAT", bytes_of(data));
  setrlimit(RLIMIT_FSIZE, &old_limit);
  std::signal(SIGXFSZ, old_handler);
  EXPECT_FALSE(ok);
  EXPECT_EQ(host_text("BIG.DAT"), "old");
  EXPECT_EQ(temp_files(), 0);
}

TEST_F(FileTest, WorkFilesAreExclusiveAndPrivate) {
  DosFile f;
  ASSERT_TRUE(f.create_work("C:\\ENCRYPT.TMP"));
  ASSERT_TRUE(f.write(bytes_of("key")));
  ASSERT_TRUE(f.seek(0));
  char buf[8] = {};
  EXPECT_EQ(f.read(buf, sizeof buf), 3);
  EXPECT_TRUE(f.commit());
  struct stat st {};
  ASSERT_EQ(stat(host("ENCRYPT.TMP").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  DosFile again;
  EXPECT_FALSE(again.create_work("C:\\ENCRYPT.TMP"));
  put_host_file("track.tmp", "planted");
  EXPECT_FALSE(again.create_work("C:\\TRACK.TMP"));  // an existing name in another case
  EXPECT_EQ(host_text("track.tmp"), "planted");

  // Planted links, dangling or to a file, are never followed.
  ASSERT_EQ(symlink(host("victim").c_str(), host("DANGLE.EE").c_str()), 0);
  EXPECT_FALSE(again.create_work("C:\\DANGLE.EE"));
  EXPECT_FALSE(host_exists("victim"));
  put_host_file("secret", "keep");
  ASSERT_EQ(symlink(host("secret").c_str(), host("LINK.EE").c_str()), 0);
  EXPECT_FALSE(again.create_work("C:\\LINK.EE"));
  EXPECT_EQ(host_text("secret"), "keep");
  EXPECT_FALSE(again.is_open());
}

TEST_F(FileTest, ReadingAndUpdating) {
  put_host_file("Data.Bin", "0123456789");
  std::vector<uint8_t> out;
  ASSERT_TRUE(dosfs_read_file("C:\\DATA.BIN", out, 4));
  EXPECT_EQ(std::string(out.begin(), out.end()), "0123");
  ASSERT_TRUE(dosfs_read_file("C:\\DATA.BIN", out));
  EXPECT_EQ(out.size(), 10u);
  EXPECT_FALSE(dosfs_read_file("C:\\MISSING.BIN", out));
  EXPECT_TRUE(out.empty());

  DosFile u;
  ASSERT_TRUE(u.open_update("data.bin"));
  ASSERT_TRUE(u.seek(4));
  ASSERT_TRUE(u.write(bytes_of("xy")));
  EXPECT_EQ(u.length(), 10);
  EXPECT_TRUE(u.commit());
  EXPECT_EQ(host_text("Data.Bin"), "0123xy6789");
  EXPECT_FALSE(u.open_update("C:\\MISSING.BIN"));

  // Directories and pipes are not files: opening them fails at once.
  ASSERT_EQ(mkdir(host("SUB").c_str(), 0755), 0);
  ASSERT_EQ(mkfifo(host("PIPE").c_str(), 0600), 0);
  DosFile r;
  EXPECT_FALSE(r.open_read("C:\\SUB"));
  EXPECT_FALSE(r.open_read("C:\\PIPE"));
  EXPECT_EQ(dosfs_file_length("C:\\SUB"), -1);
  EXPECT_TRUE(dosfs_exists("C:\\SUB"));
  EXPECT_FALSE(dosfs_is_file("C:\\SUB"));
}

TEST_F(FileTest, RemoveAndRenameMatchAnyCase) {
  put_host_file("Old.Dat", "d");
  put_host_file("Target.Dat", "t");
  ASSERT_TRUE(dosfs_rename("C:\\OLD.DAT", "C:\\TARGET.DAT"));  // replaces, keeps its name
  EXPECT_EQ(host_text("Target.Dat"), "d");
  EXPECT_FALSE(host_exists("Old.Dat"));
  ASSERT_TRUE(dosfs_rename("C:\\target.dat", "C:\\moved.dat"));
  EXPECT_EQ(host_text("MOVED.DAT"), "d");
  EXPECT_FALSE(dosfs_rename("C:\\NONE.DAT", "C:\\OTHER.DAT"));

  ASSERT_TRUE(dosfs_remove("c:\\Moved.Dat"));
  EXPECT_FALSE(host_exists("MOVED.DAT"));
  EXPECT_FALSE(dosfs_remove("C:\\MOVED.DAT"));

  ASSERT_EQ(mkdir(host("Sub").c_str(), 0755), 0);
  EXPECT_FALSE(dosfs_remove("C:\\SUB"));  // not a file
  ASSERT_TRUE(dosfs_remove_dir("C:\\SUB"));
  EXPECT_FALSE(host_exists("Sub"));
}

TEST_F(FileTest, ListingShowsOnlyValid83RegularFilesSorted) {
  for (const char* n : {"b.trk", "A.TRK", "10.TRK", "c.Trk", "C.TRK", "LONGNAME12.TRK", "A.B.TRK",
                        "HAS SPACE.TRK", ".hidden.trk", "NOEXT", "D.QVR", "$~!#%&@^.'()", "{X}.TRK",
                        "X+Y.TRK", "ab.trkk"})
    put_host_file(n, "");
  ASSERT_EQ(mkdir(host("X.TRK").c_str(), 0755), 0);
  ASSERT_EQ(mkdir(host("Pool").c_str(), 0755), 0);
  ASSERT_EQ(mkdir(host("Long_Directory").c_str(), 0755), 0);
  ASSERT_EQ(symlink(host("A.TRK").c_str(), host("LINKED.TRK").c_str()), 0);

  struct Case {
    const char* ext;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {"TRK", {"10.TRK", "A.TRK", "B.TRK", "C.TRK", "LINKED.TRK", "{X}.TRK"}},
      {"trk", {"10.TRK", "A.TRK", "B.TRK", "C.TRK", "LINKED.TRK", "{X}.TRK"}},
      {"", {"NOEXT"}},
      {"QVR", {"D.QVR"}},
      {"EE", {}},
      {"*", {"$~!#%&@^.'()", "10.TRK", "A.TRK", "B.TRK", "C.TRK", "D.QVR", "LINKED.TRK", "NOEXT", "{X}.TRK"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> names{"stale"};
    ASSERT_TRUE(dosfs_list("C:\\", c.ext, names));
    EXPECT_EQ(names, c.names) << "ext " << c.ext;
  }
  std::vector<std::string> dirs;
  ASSERT_TRUE(dosfs_list_dirs("C:\\", dirs));
  EXPECT_EQ(dirs, (std::vector<std::string>{"POOL", "X.TRK"}));
  std::vector<std::string> none;
  EXPECT_FALSE(dosfs_list("C:\\NOWHERE", "*", none));
  EXPECT_FALSE(dosfs_list("C:\\D.QVR", "*", none));
}

TEST(DosNameTest, EightDotThree) {
  struct Case {
    const char* name;
    bool valid;
  };
  const Case cases[] = {
      {"A", true},          {"ABCDEFGH.QVR", true}, {"abc.qvr", true},     {"A1_-$~!#.%&@", true},
      {"^'(){}.X", true},   {"ABCDEFGHI", false},   {"A.QVRX", false},     {"A.", false},
      {".QVR", false},      {"", false},            {"A.B.C", false},      {"A B.QVR", false},
      {"A\\B", false},      {"A/B", false},         {"A:B", false},        {"A*.QVR", false},
      {"A+B", false},       {"A,B", false},         {"A\x80", false},      {"..", false},
  };
  for (const Case& c : cases) EXPECT_EQ(dosfs_is_8_3(c.name), c.valid) << c.name;
}

}  // namespace
