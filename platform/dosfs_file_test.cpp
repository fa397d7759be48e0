// Creating, replacing, removing and listing files through the DOS layer.
#include <sys/resource.h>

#include <csignal>

#include "platform/platform_testutil.h"

namespace {

using FileTest = DriveFixture;

// The host checks differ only in case, so this needs a host file system that tells case apart.
TEST_F(FileTest, NewNamesAreCreatedUpperCase) {
  ASSERT_TRUE(dosfs_write_file("C:\\new.qvr", bytes_of("one")));
  EXPECT_EQ(host_text("NEW.QVR"), "one");
  EXPECT_FALSE(host_exists("new.qvr"));
  ASSERT_TRUE(dosfs_make_dir("c:\\pool"));
  EXPECT_TRUE(dosfs_is_dir("C:\\POOL"));
  // A relative path: the new name goes into the existing POOL although it is typed in lower case.
  ASSERT_TRUE(dosfs_write_file("pool\\set.tfq", bytes_of("s")));
  EXPECT_EQ(host_text("POOL/SET.TFQ"), "s");
  EXPECT_FALSE(dosfs_make_dir("C:\\Pool"));  // already there, whatever the case
  DosFile w;
  ASSERT_TRUE(w.create_work("c:\\track.tmp"));
  EXPECT_TRUE(host_exists("TRACK.TMP"));
}

// The DOS spelling finds the entry Abc.Qvr, and the new contents must take over that entry instead
// of adding a second one in upper case.
TEST_F(FileTest, ReplacementKeepsTheExistingHostName) {
  put_host_file("Abc.Qvr", "old");
  ASSERT_TRUE(dosfs_write_file("C:\\ABC.QVR", bytes_of("new"), 0600));
  EXPECT_EQ(host_text("Abc.Qvr"), "new");
  EXPECT_FALSE(host_exists("ABC.QVR"));
  struct stat st {};
  ASSERT_EQ(stat(host("Abc.Qvr").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  ASSERT_TRUE(dosfs_write_file("C:\\ABC.QVR", bytes_of("newer")));
  EXPECT_EQ(host_text("Abc.Qvr"), "newer");
  EXPECT_EQ(temp_files(), 0);
}

// The mode of a written file: kept from the file replaced, the umask's for a new one,
// 0600 for private files whatever was there.
TEST_F(FileTest, ModesOfNewAndReplacedFiles) {
  // A new ordinary file gets 0666 less the umask: 022 gives 0644, 002 gives 0664 and 077 gives
  // 0600. The row with 0640 and umask 077 shows that the umask does not touch a mode taken from an
  // old file.
  struct Case {
    int old_mode;  // -1: no file yet
    mode_t mask;
    unsigned mode;
    unsigned expected;
  } cases[] = {
      {-1, 022, DOSFS_MODE_ORDINARY, 0644},   {-1, 077, DOSFS_MODE_ORDINARY, 0600},
      {-1, 002, DOSFS_MODE_ORDINARY, 0664},   {0600, 022, DOSFS_MODE_ORDINARY, 0600},
      {0640, 077, DOSFS_MODE_ORDINARY, 0640}, {0664, 022, DOSFS_MODE_ORDINARY, 0664},
      {-1, 0, DOSFS_MODE_PRIVATE, 0600},      {0644, 0, DOSFS_MODE_PRIVATE, 0600},
      {0666, 022, DOSFS_MODE_PRIVATE, 0600},
  };
  for (const Case& c : cases) {
    // Removes the file of the previous row, so that a row with -1 really starts without one.
    unlink(host("M.QVR").c_str());
    if (c.old_mode >= 0) {
      put_host_file("M.QVR", "old");
      // Set by chmod because the umask in force would limit a mode given at creation.
      ASSERT_EQ(chmod(host("M.QVR").c_str(), static_cast<mode_t>(c.old_mode)), 0);
    }
    const mode_t saved = umask(c.mask);
    const bool ok = dosfs_write_file("C:\\M.QVR", bytes_of("new"), c.mode);
    // The umask belongs to the whole process, so it is put back before an assertion can leave the
    // test.
    umask(saved);
    ASSERT_TRUE(ok) << std::oct << c.old_mode;
    struct stat st {};
    ASSERT_EQ(stat(host("M.QVR").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, c.expected) << std::oct << c.old_mode << " umask " << c.mask;
  }
}

TEST_F(FileTest, TheTemporaryIsPrivateUntilTheRename) {
  put_host_file("W.QVR", "old");
  // The target's mode differs from 0600, so a temporary that took its final mode too early would
  // be noticed.
  ASSERT_EQ(chmod(host("W.QVR").c_str(), 0644), 0);
  DosFile f;
  ASSERT_TRUE(f.open_replace("C:\\W.QVR"));
  ASSERT_TRUE(f.write(bytes_of("new")));
  int temps = 0;
  for (const auto& e : std::filesystem::directory_iterator(root)) {
    // rfind with position 0 is a test for a prefix.
    if (e.path().filename().string().rfind(".~W.QVR.", 0) != 0) continue;
    struct stat st {};
    ASSERT_EQ(stat(e.path().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    ++temps;
  }
  // Without this count the loop would pass even if it had found no temporary at all.
  EXPECT_EQ(temps, 1);
  ASSERT_TRUE(f.commit());
  struct stat st {};
  ASSERT_EQ(stat(host("W.QVR").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0644u);
}

TEST_F(FileTest, AReplacementRemovesTheTemporariesOfAKilledRun) {
  // Names of the form that create_temp gives: ".~", the target's name, a dot and six letters or
  // digits.
  const char* stale[] = {".~S.QVR.AbC123", ".~S.QVR.zzzzzz"};
  // Near misses that must stay: seven characters at the end, a longer target name, another target,
  // and a "-" among the six.
  const char* kept[] = {".~S.QVR.ABC1234", ".~S.QVRX.ABCDEF", ".~T.QVR.ABCDEF", ".~S.QVR.AB-DEF"};
  for (const char* n : stale) put_host_file(n, "partial");
  for (const char* n : kept) put_host_file(n, "other");
  // The name fits the pattern in full, so only its being a directory keeps it.
  ASSERT_EQ(mkdir(host(".~S.QVR.DIRDIR").c_str(), 0700), 0);  // never a directory
  ASSERT_TRUE(dosfs_write_file("C:\\S.QVR", bytes_of("new")));
  for (const char* n : stale) EXPECT_FALSE(host_exists(n)) << n;
  for (const char* n : kept) EXPECT_TRUE(host_exists(n)) << n;
  EXPECT_TRUE(host_exists(".~S.QVR.DIRDIR"));
  EXPECT_EQ(host_text("S.QVR"), "new");
}

// Only a regular file that may be written is replaced; the refusal comes at the open,
// before anything is written.
TEST_F(FileTest, ReadOnlyFilesDirectoriesAndDevicesAreNeverReplaced) {
  put_host_file("RO.QVR", "keep");
  ASSERT_EQ(chmod(host("RO.QVR").c_str(), 0444), 0);
  ASSERT_EQ(mkdir(host("DIR.QVR").c_str(), 0755), 0);
  ASSERT_EQ(mkfifo(host("FIFO.QVR").c_str(), 0644), 0);
  put_host_file("RW.QVR", "old");
  // The missing directory counts as replaceable because the question concerns only the target
  // itself; the lack of a directory shows when the temporary is created.
  struct Case {
    const char* dos;
    bool replaceable;
  } cases[] = {{"C:\\RO.QVR", false}, {"C:\\DIR.QVR", false}, {"C:\\FIFO.QVR", false},
               {"C:\\RW.QVR", true},  {"C:\\NEW.QVR", true},  {"C:\\NODIR\\X.QVR", true}};
  for (const Case& c : cases) {
    EXPECT_EQ(dosfs_replaceable(c.dos), c.replaceable) << c.dos;
    DosFile f;
    // Only the refused rows are opened. Together with the count of temporaries at the end this
    // shows that a refusal leaves nothing behind.
    if (!c.replaceable) {
      EXPECT_FALSE(f.open_replace(c.dos)) << c.dos;
    }
  }
  EXPECT_EQ(host_text("RO.QVR"), "keep");
  EXPECT_EQ(temp_files(), 0);
}

TEST_F(FileTest, TemporariesCreatedThenPutInPlace) {
  // The directory is in mixed case on the host, so each DOS path below also has to find Sub by its
  // upper-case form.
  ASSERT_EQ(mkdir(host("Sub").c_str(), 0755), 0);
  put_host_file("Sub/X.FL", "old");
  ASSERT_EQ(chmod(host("Sub/X.FL").c_str(), 0640), 0);
  std::string temp;
  ASSERT_TRUE(dosfs_temp_create("C:\\SUB\\X.FL", temp));
  // The temporary is named by a DOS path beside the target, which the other calls can use; its
  // random ending is not checked.
  EXPECT_EQ(temp.rfind("C:\\SUB\\.~X.FL.", 0), 0u) << temp;
  EXPECT_EQ(dosfs_file_length(temp), 0);
  std::vector<std::string> names;
  ASSERT_TRUE(dosfs_list("C:\\SUB", "*", names));
  EXPECT_EQ(names, std::vector<std::string>{"X.FL"});  // never listed
  {
    DosFile f;
    // The temporary is opened as an ordinary file, so this commit only closes it. The target still
    // holds "old" until the install.
    ASSERT_TRUE(f.open_update(temp));
    ASSERT_TRUE(f.write(bytes_of("new")));
    ASSERT_TRUE(f.commit());
  }
  EXPECT_EQ(host_text("Sub/X.FL"), "old");
  ASSERT_TRUE(dosfs_temp_install(temp, "C:\\SUB\\X.FL"));
  EXPECT_EQ(host_text("Sub/X.FL"), "new");
  struct stat st {};
  ASSERT_EQ(stat(host("Sub/X.FL").c_str(), &st), 0);
  // The mode comes from the file replaced, not from the temporary's 0600.
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(temp_files("Sub"), 0);

  // A target that may not be replaced: the temporary goes, the target stays.
  ASSERT_TRUE(dosfs_temp_create("C:\\SUB\\X.FL", temp));
  // Made read-only after the temporary was created, so that the refusal falls in the install and
  // not in the creation.
  ASSERT_EQ(chmod(host("Sub/X.FL").c_str(), 0444), 0);
  EXPECT_FALSE(dosfs_temp_install(temp, "C:\\SUB\\X.FL"));
  EXPECT_EQ(host_text("Sub/X.FL"), "new");
  EXPECT_EQ(temp_files("Sub"), 0);

  // No room for the temporary's name within 80 bytes, no directory, a drive root.
  std::string long_dos = "C:", long_host;
  // "C:" and seven directories of nine bytes each make 65 bytes. The file adds 13 and comes to 78,
  // but its temporary adds 22 ("\", ".~", the 12-byte name, "." and six characters) and would come
  // to 87.
  for (char c = 'D'; c <= 'J'; ++c) {
    long_dos += "\\" + std::string(8, c);
    long_host += (long_host.empty() ? "" : "/") + std::string(8, c);
  }
  std::filesystem::create_directories(host(long_host));
  ASSERT_TRUE(dosfs_write_file(long_dos + "\\ABCDEFGH.QVR", bytes_of("fits")));  // 78 bytes
  EXPECT_FALSE(dosfs_temp_create(long_dos + "\\ABCDEFGH.QVR", temp));
  EXPECT_EQ(temp_files(long_host), 0);
  EXPECT_FALSE(dosfs_temp_create("C:\\NONE\\X.FL", temp));
  EXPECT_FALSE(dosfs_temp_create("C:\\", temp));
}

TEST_F(FileTest, UnfinishedReplacementLeavesTheOldFile) {
  put_host_file("P.QVR", "old contents");
  {
    DosFile f;
    ASSERT_TRUE(f.open_replace("C:\\P.QVR"));
    ASSERT_TRUE(f.write(bytes_of("partial")));
    // Shows that a temporary did exist, so that the count of 0 below means it was removed.
    EXPECT_EQ(temp_files(), 1);
    f.abandon();
  }
  EXPECT_EQ(host_text("P.QVR"), "old contents");
  EXPECT_EQ(temp_files(), 0);
  {
    // Here nothing is abandoned by hand; the destructor has to clean up.
    DosFile f;
    ASSERT_TRUE(f.open_replace("C:\\P.QVR"));
    ASSERT_TRUE(f.write(bytes_of("dropped")));
    // Both handles are destroyed at the end of the block, but only moved still owns the descriptor
    // and the temporary.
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
  // The temporary goes with the directory. Writing through the open descriptor had worked, so the
  // failure comes only in the commit, which must still close the handle.
  std::filesystem::remove_all(host("GONE"));
  EXPECT_FALSE(f.commit());
  EXPECT_FALSE(f.is_open());

  // No such directory at all.
  EXPECT_FALSE(dosfs_write_file("C:\\NONE\\X.DAT", bytes_of("x")));
  EXPECT_FALSE(dosfs_write_file("C:\\", bytes_of("x")));
}

TEST_F(FileTest, WriteThatFailsPartWayLeavesTheOldFile) {
  // The old contents must survive a failure that comes after part of the new data has been
  // written.
  put_host_file("BIG.DAT", "old");
  // 64 KB against a limit of 4096 bytes: the start fits and the rest does not, so the failure
  // comes after a partial write.
  std::string data(64 * 1024, 'n');
  // A file size limit makes the write itself fail (EFBIG), even for root.
  auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit old_limit{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old_limit), 0);
  rlimit small = old_limit;
  // Only the soft limit is lowered, because raising a hard limit again would need privileges.
  small.rlim_cur = 4096;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  // The result is kept and checked later, once the limit and the handler are back, since the limit
  // holds for every file the process writes.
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
  // Writing left the position at 3, where a read would find only the end of the file.
  ASSERT_TRUE(f.seek(0));
  char buf[8] = {};
  // Eight bytes are asked for and three exist: the short count marks the end of the file and is no
  // error.
  EXPECT_EQ(f.read(buf, sizeof buf), 3);
  // For a work file the commit only closes it, so the file is still there for the checks that
  // follow.
  EXPECT_TRUE(f.commit());
  struct stat st {};
  ASSERT_EQ(stat(host("ENCRYPT.TMP").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  DosFile again;
  // The first handle is closed by now; it is the existing entry that causes the refusal, not an
  // open file.
  EXPECT_FALSE(again.create_work("C:\\ENCRYPT.TMP"));
  // On the host TRACK.TMP would be a free name, so an exclusive create alone would succeed. The
  // refusal depends on the DOS name first being matched to track.tmp.
  put_host_file("track.tmp", "planted");
  EXPECT_FALSE(again.create_work("C:\\TRACK.TMP"));  // an existing name in another case
  EXPECT_EQ(host_text("track.tmp"), "planted");

  // Planted links, dangling or to a file, are never followed.
  ASSERT_EQ(symlink(host("victim").c_str(), host("DANGLE.EE").c_str()), 0);
  EXPECT_FALSE(again.create_work("C:\\DANGLE.EE"));
  // Following the dangling link would have created this file.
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
  // The third argument limits how much is read: four of the ten bytes.
  ASSERT_TRUE(dosfs_read_file("C:\\DATA.BIN", out, 4));
  EXPECT_EQ(std::string(out.begin(), out.end()), "0123");
  ASSERT_TRUE(dosfs_read_file("C:\\DATA.BIN", out));
  EXPECT_EQ(out.size(), 10u);
  EXPECT_FALSE(dosfs_read_file("C:\\MISSING.BIN", out));
  // out held ten bytes from the read before, so a failed read must empty it.
  EXPECT_TRUE(out.empty());

  DosFile u;
  ASSERT_TRUE(u.open_update("data.bin"));
  // Offset 4 is the digit 4, so "xy" takes the place of "45". The write ends inside the file, and
  // the length stays 10.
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
  // No process has the pipe open for writing, so an open that waited would hang the test here.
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
  // No entry matches the new name in any case, so it is created in upper case.
  ASSERT_TRUE(dosfs_rename("C:\\target.dat", "C:\\moved.dat"));
  EXPECT_EQ(host_text("MOVED.DAT"), "d");
  EXPECT_FALSE(dosfs_rename("C:\\NONE.DAT", "C:\\OTHER.DAT"));

  // The entry is MOVED.DAT on the host; the mixed-case name has to find it.
  ASSERT_TRUE(dosfs_remove("c:\\Moved.Dat"));
  EXPECT_FALSE(host_exists("MOVED.DAT"));
  EXPECT_FALSE(dosfs_remove("C:\\MOVED.DAT"));

  ASSERT_EQ(mkdir(host("Sub").c_str(), 0755), 0);
  EXPECT_FALSE(dosfs_remove("C:\\SUB"));  // not a file
  // Directories have a call of their own; the refusal above left this one in place.
  ASSERT_TRUE(dosfs_remove_dir("C:\\SUB"));
  EXPECT_FALSE(host_exists("Sub"));
}

TEST_F(FileTest, ListingShowsOnlyValid83RegularFilesSorted) {
  // c.Trk and C.TRK are two host files with one DOS name, which must be listed once. Left out are
  // a base of ten characters, a second dot, a space, an empty base, a "+" and an extension of four
  // characters.
  for (const char* n :
       {"b.trk", "A.TRK", "10.TRK", "c.Trk", "C.TRK", "LONGNAME12.TRK", "A.B.TRK", "HAS SPACE.TRK",
        ".hidden.trk", "NOEXT", "D.QVR", "$~!#%&@^.'()", "{X}.TRK", "X+Y.TRK", "ab.trkk"})
    put_host_file(n, "");
  // A valid name with the right extension, so only its type keeps it out of the file lists; it
  // does appear among the directories.
  ASSERT_EQ(mkdir(host("X.TRK").c_str(), 0755), 0);
  ASSERT_EQ(mkdir(host("Pool").c_str(), 0755), 0);
  // Fourteen characters, so the rule for names applies to directories too.
  ASSERT_EQ(mkdir(host("Long_Directory").c_str(), 0755), 0);
  // A link to a regular file is listed like the file itself.
  ASSERT_EQ(symlink(host("A.TRK").c_str(), host("LINKED.TRK").c_str()), 0);

  struct Case {
    const char* ext;
    std::vector<std::string> names;
  };
  // The order is by byte value: "$" before digits, digits before letters, "{" after them. The
  // extension matches in either case, an empty one selects names without an extension, and "*"
  // takes every valid name.
  const Case cases[] = {
      {"TRK", {"10.TRK", "A.TRK", "B.TRK", "C.TRK", "LINKED.TRK", "{X}.TRK"}},
      {"trk", {"10.TRK", "A.TRK", "B.TRK", "C.TRK", "LINKED.TRK", "{X}.TRK"}},
      {"", {"NOEXT"}},
      {"QVR", {"D.QVR"}},
      {"EE", {}},
      {"*",
       {"$~!#%&@^.'()", "10.TRK", "A.TRK", "B.TRK", "C.TRK", "D.QVR", "LINKED.TRK", "NOEXT",
        "{X}.TRK"}},
  };
  for (const Case& c : cases) {
    // The old entry must be gone even when nothing matches, as in the row for EE: a listing
    // replaces the vector's contents.
    std::vector<std::string> names{"stale"};
    ASSERT_TRUE(dosfs_list("C:\\", c.ext, names));
    EXPECT_EQ(names, c.names) << "ext " << c.ext;
  }
  std::vector<std::string> dirs;
  ASSERT_TRUE(dosfs_list_dirs("C:\\", dirs));
  EXPECT_EQ(dirs, (std::vector<std::string>{"POOL", "X.TRK"}));
  std::vector<std::string> none;
  EXPECT_FALSE(dosfs_list("C:\\NOWHERE", "*", none));
  // A file given as the directory to list fails, as a missing directory does.
  EXPECT_FALSE(dosfs_list("C:\\D.QVR", "*", none));
}

TEST_F(FileTest, SameFileByAnyName) {
  put_host_file("Small.Lst", "p");
  put_host_file("OTHER.LST", "p");
  // A hard link is a second name for the same file, while the symbolic link below is a file of its
  // own that has to be followed.
  ASSERT_EQ(link(host("Small.Lst").c_str(), host("HARD.LST").c_str()), 0);
  ASSERT_EQ(symlink(host("Small.Lst").c_str(), host("SOFT.LST").c_str()), 0);
  EXPECT_TRUE(dosfs_same_file("C:\\SMALL.LST", "c:\\small.lst"));
  EXPECT_TRUE(dosfs_same_file("C:\\SMALL.LST", "C:\\HARD.LST"));
  EXPECT_TRUE(dosfs_same_file("C:\\SOFT.LST", "SMALL.LST"));
  EXPECT_FALSE(dosfs_same_file("C:\\SMALL.LST", "C:\\OTHER.LST"));  // same bytes, two files
  // Equal names are not enough: a file that does not exist is not the same as itself.
  EXPECT_FALSE(dosfs_same_file("C:\\NONE.LST", "C:\\NONE.LST"));
}

TEST(DosNameTest, EightDotThree) {
  struct Case {
    const char* name;
    bool valid;
  };
  // The valid rows reach the limits of eight and three characters and use the permitted
  // punctuation. The others break one rule or another: nine characters, an extension of four, a
  // dot with nothing before or after it, a separator, a wildcard, or a byte above ASCII.
  const Case cases[] = {
      {"A", true},        {"ABCDEFGH.QVR", true},
      {"abc.qvr", true},  {"A1_-$~!#.%&@", true},
      {"^'(){}.X", true}, {"ABCDEFGHI", false},
      {"A.QVRX", false},  {"A.", false},
      {".QVR", false},    {"", false},
      {"A.B.C", false},   {"A B.QVR", false},
      {"A\\B", false},    {"A/B", false},
      {"A:B", false},     {"A*.QVR", false},
      {"A+B", false},     {"A,B", false},
      {"A\x80", false},   {"..", false},
  };
  // EXPECT goes on after a failure, so one run reports every wrong name.
  for (const Case& c : cases) EXPECT_EQ(dosfs_is_8_3(c.name), c.valid) << c.name;
}

}  // namespace
