// DOS paths to host paths and back, and the current directory.
#include <limits.h>

#include "platform/platform_testutil.h"

namespace {

using PathTest = DriveFixture;

TEST_F(PathTest, OpensExistingNamesWhateverTheirCase) {
  put_host_file("Abc.Qvr", "mixed");
  EXPECT_EQ(read_dos("C:\\ABC.QVR"), "mixed");
  // The relative form finds the file only because the test starts in the root of C:.
  EXPECT_EQ(read_dos("abc.qvr"), "mixed");
  std::string h;
  ASSERT_TRUE(dosfs_to_host("C:\\ABC.QVR", h));
  EXPECT_EQ(h, host("Abc.Qvr"));
  EXPECT_TRUE(dosfs_is_file("C:\\aBC.qVR"));
  // The length of "mixed", reached through a name in a different case.
  EXPECT_EQ(dosfs_file_length("C:\\ABC.QVR"), 5);
}

TEST_F(PathTest, ExactMatchWinsThenUpperCaseThenFirstInByteOrder) {
  struct Case {
    std::vector<std::string> host_names;  // each file holds its own name
    std::string dos;
    std::string opened;
  };
  const Case cases[] = {
      {{"ABC.QVR", "abc.qvr"}, "C:\\ABC.QVR", "ABC.QVR"},
      {{"ABC.QVR", "abc.qvr"}, "C:\\abc.qvr", "abc.qvr"},
      {{"abc.qvr", "ABC.QVR"}, "C:\\Abc.qvr", "ABC.QVR"},  // no exact: the upper-case name
      {{"abc.qvr", "aBc.QVR"}, "C:\\ABC.QVR", "aBc.QVR"},  // then byte order: 'B' < 'b'
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dos);
    // Since the content is the name itself, the text read back shows which of the twins was
    // opened.
    for (const std::string& n : c.host_names) put_host_file(n, n);
    EXPECT_EQ(read_dos(c.dos), c.opened);
    // Names left over would decide the next case: the last one asks for ABC.QVR, and a surviving
    // file of that name would win as an exact match over aBc.QVR.
    for (const std::string& n : c.host_names) unlink(host(n).c_str());
  }
}

TEST_F(PathTest, MatchesDirectoriesOnTheWayDown) {
  ASSERT_EQ(mkdir(host("Pool").c_str(), 0755), 0);
  ASSERT_EQ(mkdir(host("Pool/sets").c_str(), 0755), 0);
  put_host_file("Pool/sets/Grp.Qgr", "g");
  std::string h;
  ASSERT_TRUE(dosfs_to_host("C:\\POOL\\SETS\\GRP.QGR", h));
  // The result carries the host's spelling of each component, not the upper case that was asked
  // for.
  EXPECT_EQ(h, host("Pool/sets/Grp.Qgr"));
  // Below a missing directory every component is upper-cased.
  ASSERT_TRUE(dosfs_to_host("C:\\pool\\none\\new.txt", h));
  // "pool" still matches the existing Pool; "none" does not exist, so it and the name below it
  // come out in upper case.
  EXPECT_EQ(h, host("Pool/NONE/NEW.TXT"));
}

TEST_F(PathTest, PathFormsAndDotComponents) {
  ASSERT_EQ(mkdir(host("WORK").c_str(), 0755), 0);
  ASSERT_TRUE(dosfs_change_dir("C:\\WORK"));
  struct Case {
    const char* dos;
    const char* host_rel;
  };
  // WORK is the current directory, so "C:A.TXT" and "a.txt" start there, while a leading backslash
  // starts at the root. "..\A.TXT" takes WORK off again. In "C:\X\.\Y\..\Z" the dot is skipped and
  // Y is removed, leaving X and Z. Doubled and trailing backslashes make empty components, which
  // are dropped, and a bare "c:" is the current directory itself.
  const Case cases[] = {
      {"C:\\A\\B.TXT", "A/B.TXT"}, {"C:A.TXT", "WORK/A.TXT"},
      {"\\A.TXT", "A.TXT"},        {"a.txt", "WORK/A.TXT"},
      {"..\\A.TXT", "A.TXT"},      {"C:\\X\\.\\Y\\..\\Z", "X/Z"},
      {"C:\\X\\\\Y\\", "X/Y"},     {"c:", "WORK"},
  };
  for (const Case& c : cases) {
    std::string h;
    ASSERT_TRUE(dosfs_to_host(c.dos, h)) << c.dos;
    EXPECT_EQ(h, host(c.host_rel)) << c.dos;
  }
  std::string h;
  ASSERT_TRUE(dosfs_to_host("C:\\", h));
  // The drive's root translates to the mapped directory with no slash added.
  EXPECT_EQ(h, root);
}

TEST_F(PathTest, RefusesBadPaths) {
  // D: points at a directory this test does not create, since the refusal rests on the path text
  // alone. C: stays the current drive, so "D:..\X" starts at the root of D: and its ".." has
  // nothing to remove.
  dosfs_map_drive('D', host("d"));
  struct Case {
    std::string dos;
    std::string error;
  };
  // The expected messages also pin the order of the checks. "1:\X" passes the character test
  // because its colon is in second place, and then fails for want of a letter. The last path is 3
  // + 78 = 81 bytes, one over the limit.
  const Case cases[] = {
      {"C:\\..", "Path C:\\.. goes above the root of drive C:"},
      {"C:\\A\\..\\..\\B", "Path C:\\A\\..\\..\\B goes above the root of drive C:"},
      {"..", "Path .. goes above the root of drive C:"},
      {"D:..\\X", "Path D:..\\X goes above the root of drive D:"},
      {"Q:\\X.TXT", "Drive Q: is not mapped in MACHINE.CFG"},
      {"C:/X.TXT", "Path C:/X.TXT holds a character that DOS paths do not allow"},
      {"C:\\A/B", "Path C:\\A/B holds a character that DOS paths do not allow"},
      {"C:\\A:B", "Path C:\\A:B holds a character that DOS paths do not allow"},
      {"C:\\A\tB", "Path C:\\A\tB holds a character that DOS paths do not allow"},
      {"1:\\X", "Path 1:\\X names no drive letter"},
      {"", "No path given"},
      {"C:\\" + std::string(78, 'A'),
       "Path C:\\" + std::string(78, 'A') + " is longer than 80 characters"},
  };
  for (const Case& c : cases) {
    // The preset value shows that a refusal leaves the caller's host string alone.
    std::string h = "unchanged", error;
    EXPECT_FALSE(dosfs_to_host(c.dos, h, &error)) << c.dos;
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(h, "unchanged");
    // A query on a refused path answers false, just as for a missing file.
    EXPECT_FALSE(dosfs_exists(c.dos));
  }
  std::string h;
  EXPECT_TRUE(dosfs_to_host("C:\\" + std::string(77, 'A'), h));  // exactly 80 bytes
}

TEST_F(PathTest, HostPathsToDosForm) {
  // With C: on "/", every absolute host path lies in some drive, so the cases turn on which root
  // is chosen. The trailing slash on D:'s root must make no difference to the result.
  dosfs_map_drive('C', "/");
  dosfs_map_drive('D', "/srv/data/");
  dosfs_map_drive('E', "/srv/data/radio");
  struct Case {
    const char* host;
    const char* dos;
  };
  const Case cases[] = {
      {"/tmp/x/Radios", "C:\\TMP\\X\\RADIOS"},
      {"/", "C:\\"},
      {"/srv/data", "D:\\"},
      {"/srv/data/Sets/", "D:\\SETS"},
      {"/srv/data/radio/a", "E:\\A"},          // the longest root wins
      {"/srv/data/radios", "D:\\RADIOS"},      // roots match whole components
      {"/srv/./data//x/../Home", "D:\\HOME"},  // lexical normalisation
      {"/home/ann/a long directory name", "C:\\HOME\\ANN\\A LONG DIRECTORY NAME"},
  };
  for (const Case& c : cases) {
    std::string dos, error;
    // The message is printed on failure, because a false return alone would not tell which rule
    // refused the path.
    EXPECT_TRUE(dosfs_from_host(c.host, dos, &error)) << c.host << ": " << error;
    EXPECT_EQ(dos, c.dos) << c.host;
  }
}

TEST_F(PathTest, HostPathsThatHaveNoDosForm) {
  std::string longest = root + "/" + std::string(200, 'x');
  struct Case {
    std::string host;
    std::string error;
  };
  // The second path begins with the text of the root but is a sibling of it, so a plain prefix
  // test would wrongly accept it. In the last, the backslash is an ordinary character in a host
  // name but a separator in DOS form, so it would read back as two components.
  const Case cases[] = {
      {"/etc/passwd", "Path /etc/passwd is outside every drive in MACHINE.CFG"},
      {root + "x", "Path " + root + "x is outside every drive in MACHINE.CFG"},
      {"relative/dir", "Path relative/dir is outside every drive in MACHINE.CFG"},
      {longest,
       "Path " + longest + " is longer than 80 characters as a DOS path (see MACHINE.CFG)"},
      {root + "/a\\b",
       "Path " + root + "/a\\b has a name that a DOS path cannot hold (see MACHINE.CFG)"},
  };
  for (const Case& c : cases) {
    // As in the other direction, a refusal must leave the output untouched.
    std::string dos = "unchanged", error;
    EXPECT_FALSE(dosfs_from_host(c.host, dos, &error));
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(dos, "unchanged");
  }
  std::string dos;
  EXPECT_TRUE(dosfs_from_host(root + "/" + std::string(77, 'x'), dos));  // C:\ + 77 = 80
}

TEST_F(PathTest, CurrentDirectoryComesFromTheWorkingDirectory) {
  ASSERT_EQ(mkdir(host("Radios").c_str(), 0755), 0);
  ASSERT_EQ(mkdir(host("Radios/Long Name Here").c_str(), 0755), 0);
  // The process is moved directly, without dosfs_change_dir, so the DOS layer has to work out its
  // current directory from the host's.
  ASSERT_EQ(chdir(host("Radios/Long Name Here").c_str()), 0);
  dosfs_map_drive('C', root);  // a new map: the current directory is read afresh
  std::string dos, error;
  ASSERT_TRUE(dosfs_current_dir(dos, &error)) << error;
  // Names longer than 8.3 are allowed here; that rule governs the lists, not paths.
  EXPECT_EQ(dos, "C:\\RADIOS\\LONG NAME HERE");
  EXPECT_EQ(dosfs_current_drive(), 'C');
  put_host_file("Radios/Long Name Here/p.qvr", "here");
  // The upper-case current directory is matched back to its mixed-case host directories on the way
  // to the file.
  EXPECT_EQ(read_dos("P.QVR"), "here");

  // The new root lies below the working directory, so the working directory is no longer inside
  // the drive.
  dosfs_map_drive('C', host("Radios/Long Name Here/sub"));  // cwd now outside every drive
  EXPECT_FALSE(dosfs_current_dir(dos, &error));
  EXPECT_EQ(error,
            "Path " + host("Radios/Long Name Here") + " is outside every drive in MACHINE.CFG");
  std::string h;
  // Without a current directory a relative name has nothing to start from, and it is refused
  // instead of being taken from the root of C:.
  EXPECT_FALSE(dosfs_to_host("P.QVR", h));
}

TEST_F(PathTest, ChangeDirMovesTheProcessToo) {
  ASSERT_EQ(mkdir(host("Work").c_str(), 0755), 0);
  // The lower-case path has to find the host directory "Work".
  ASSERT_TRUE(dosfs_change_dir("c:\\work"));
  std::string dos;
  ASSERT_TRUE(dosfs_current_dir(dos));
  EXPECT_EQ(dos, "C:\\WORK");
  char buf[PATH_MAX];
  ASSERT_NE(getcwd(buf, sizeof buf), nullptr);
  // The process sits in the directory under its host spelling, while the DOS form above is upper
  // case.
  EXPECT_EQ(std::string(buf), host("Work"));

  // Relative to C:\WORK, so this also proves that the change before it took effect.
  ASSERT_TRUE(dosfs_change_dir(".."));
  ASSERT_TRUE(dosfs_current_dir(dos));
  EXPECT_EQ(dos, "C:\\");
  EXPECT_FALSE(dosfs_change_dir("C:\\NOWHERE"));
  put_host_file("FILE.TXT", "");
  // The name exists but is a file. After both failed changes the current directory must still be
  // the root, which the next check confirms.
  EXPECT_FALSE(dosfs_change_dir("C:\\FILE.TXT"));
  ASSERT_TRUE(dosfs_current_dir(dos));
  EXPECT_EQ(dos, "C:\\");

  // D: is nested inside C:, so the same host directory is both C:\WORK and D:\.
  dosfs_map_drive('D', host("Work"));
  ASSERT_TRUE(dosfs_change_dir("D:\\"));
  EXPECT_EQ(dosfs_current_drive(), 'D');
  std::string h;
  // A path with no drive letter belongs to the current drive, now D:, so the leading backslash
  // means Work and not the root of C:.
  ASSERT_TRUE(dosfs_to_host("\\X.TXT", h));
  EXPECT_EQ(h, host("Work/X.TXT"));
}

}  // namespace
