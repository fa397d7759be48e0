// Private work directories: made fresh, mode 0700, reachable through DOS paths and never
// listed among the 8.3 names.
#include "platform/dosfs_private.h"

#include "platform/platform_testutil.h"

namespace {

using PrivateDir = DriveFixture;

TEST_F(PrivateDir, FreshOwnerOnlyAndUnlisted) {
  std::string a, b;
  ASSERT_TRUE(dosfs_private_dir_create("C:\\", "PCCT", a));
  ASSERT_TRUE(dosfs_private_dir_create("C:", "PCCT", b));
  EXPECT_NE(a, b);
  EXPECT_EQ(a.rfind("C:\\.~PCCT.", 0), 0u) << a;
  EXPECT_TRUE(dosfs_is_dir(a));
  struct stat st {};
  std::string host_a;
  ASSERT_TRUE(dosfs_to_host(a, host_a));
  ASSERT_EQ(lstat(host_a.c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  // Files go in through DOS paths.
  DosFile f;
  ASSERT_TRUE(f.create_work(a + "\\pcctbls.ee"));
  std::vector<std::string> dirs;
  ASSERT_TRUE(dosfs_list_dirs("C:\\", dirs));
  EXPECT_TRUE(dirs.empty());
}

TEST_F(PrivateDir, RefusedWhereItCannotBeMade) {
  std::string made;
  EXPECT_FALSE(dosfs_private_dir_create("C:\\MISSING", "PCCT", made));
  EXPECT_FALSE(dosfs_private_dir_create("C:\\" + std::string(70, 'A'), "PCCT", made));
  EXPECT_FALSE(dosfs_private_dir_create("", "PCCT", made));
}

}  // namespace
