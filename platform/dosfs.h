// The DOS file layer: the one place that turns the suite's DOS-form paths (drive letter,
// backslashes, at most 80 bytes, as the settings record stores them) into host paths and
// calls the operating system's file and directory services.
//
// Rules (see the README's "Files and drives"):
// - Each drive letter maps to a host directory (MACHINE.CFG, whose defaults are C: = the
//   home directory and Z: = /); the current drive is the one that holds the current
//   directory. The DOS form of a host directory upper-cases its components.
// - Names are created upper case; opening, testing and deleting match names
//   case-insensitively (an exact match wins, then the first in sorted order).
// - Listings return only valid 8.3 names of regular files, upper-cased and sorted.
// - ".." above a drive root is refused; a path outside every mapped drive is refused.
// - Replaced files are written to a temporary file in the same directory and renamed over
//   the target when complete; a failed write leaves the old file as it was.
//
// Details of this implementation:
// - DOS paths: "C:\A\B", "C:A" (from the drive's current directory), "\A" (root of the
//   current drive), "A\B" (from the current directory). '/' , control characters and a
//   ':' anywhere but after the drive letter are refused, as are paths over 80 bytes.
// - dosfs_change_dir sets the current drive as well as its directory (and chdir()s the
//   process); a drive other than the current one has its root as current directory.
//   Until dosfs_change_dir is called, and again after the drive map changes, the current
//   directory is the DOS form of the process's working directory.
// - A drive whose host directory is not absolute stays unmapped.
// - The temporary file of a replacement is ".~<NAME>.XXXXXX" beside the target (never a
//   valid 8.3 name, so never listed), created 0600; it gets its final mode just before the
//   rename, and the temporaries of the same target that a killed run left behind are
//   removed after it. A replacement keeps the target's existing host name.
// - Only a regular file that may be written is replaced: a directory, a device or a
//   read-only file (no write bit, whoever runs the program) is refused.
// - open_read and open_update open regular files only (never a pipe or a device);
//   create_work opens its new file for reading and writing.
// - Listings follow symbolic links to regular files; dosfs_remove never removes a
//   directory (dosfs_remove_dir does).
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

constexpr size_t DOS_PATH_MAX = 80;

// ---- file modes ------------------------------------------------------------------------
// The mode argument of the writes below. DOSFS_MODE_ORDINARY: a replaced file keeps the
// mode of the file it replaces, a new file gets 0666 minus the umask. DOSFS_MODE_PRIVATE,
// for key material and work files: 0600, also when the file replaced was wider. Any other
// value is the mode itself.
constexpr unsigned DOSFS_MODE_ORDINARY = 0x10000;
constexpr unsigned DOSFS_MODE_PRIVATE = 0600;

// ---- drive map -----------------------------------------------------------------------
// Sets the host directory of a drive letter ('A'..'Z'); replaces any earlier mapping.
void dosfs_map_drive(char letter, const std::string& host_dir);
// Removes every drive mapping and restores the layer's own start state (C: = /), which
// holds until a machine map is installed (platform_start).
void dosfs_reset_drives();
// The host directory of a mapped drive; false when the letter is not mapped.
bool dosfs_drive_dir(char letter, std::string& host_dir);

// ---- path translation ------------------------------------------------------------------
// DOS form -> host path. Relative DOS paths are taken from the current directory.
// Existing components are matched case-insensitively; a missing last component keeps the
// name upper-cased (so it is created upper case). Returns false with a message in *error.
bool dosfs_to_host(std::string_view dos, std::string& host, std::string* error = nullptr);
// Host path -> DOS form ("C:\HOME\ANN\RADIOS"). Fails when the path is outside every
// mapped drive or its DOS form exceeds 80 bytes; *error names the path and MACHINE.CFG.
bool dosfs_from_host(std::string_view host, std::string& dos, std::string* error = nullptr);

// ---- current directory -------------------------------------------------------------------
// The current directory in DOS form ("C:\WORK"); false when it cannot be expressed.
bool dosfs_current_dir(std::string& dos, std::string* error = nullptr);
bool dosfs_change_dir(std::string_view dos);
// The process's working directory as a host path (what a message about it names).
bool dosfs_current_host_dir(std::string& host);
// The current drive letter ('C' unless changed).
char dosfs_current_drive();

// ---- queries -----------------------------------------------------------------------------
bool dosfs_exists(std::string_view dos);   // a file or directory of that name exists
bool dosfs_is_file(std::string_view dos);  // an existing regular file
bool dosfs_is_dir(std::string_view dos);   // an existing directory
// The length of an existing regular file; -1 when it cannot be obtained.
int64_t dosfs_file_length(std::string_view dos);
// True when both paths name one existing host file (the same file reached by two names,
// in any case, or through a link).
bool dosfs_same_file(std::string_view a, std::string_view b);
// True when a drive letter is mapped.
bool dosfs_drive_mapped(char letter);

// ---- whole files ---------------------------------------------------------------------------
// Reads a whole regular file. At most max_bytes are read when max_bytes is not 0 (the
// length is still the file's). False when it cannot be opened or read.
bool dosfs_read_file(std::string_view dos, std::vector<uint8_t>& out, size_t max_bytes = 0);
// Writes a whole file atomically (temporary file, fsync, rename over the target).
// durable false leaves out the fsyncs, for files that are removed again at once.
bool dosfs_write_file(std::string_view dos, std::span<const uint8_t> data,
                      unsigned mode = DOSFS_MODE_ORDINARY, bool durable = true);

// ---- replacing through a temporary file ----------------------------------------------------
// True when a write may replace the name: nothing of that name exists yet, or it is a
// regular file that may be written.
bool dosfs_replaceable(std::string_view dos);
// Creates an empty temporary file for target beside it (".~<NAME>.XXXXXX", exclusively,
// mode 0600) and gives its DOS path; for content that is produced elsewhere and put in
// place with dosfs_temp_install only when it is complete. False when it cannot be created
// or its path would exceed 80 bytes.
bool dosfs_temp_create(std::string_view target, std::string& temp);
// Renames a temporary file over target with the mode a replacement gets; false (and the
// temporary removed) when target may not be replaced or the rename fails.
bool dosfs_temp_install(std::string_view temp, std::string_view target,
                        unsigned mode = DOSFS_MODE_ORDINARY);

// ---- directory operations ------------------------------------------------------------------
bool dosfs_remove(std::string_view dos);                          // delete a file
bool dosfs_rename(std::string_view from, std::string_view to);    // rename a file (replaces)
bool dosfs_make_dir(std::string_view dos, unsigned mode = 0777);  // one level (mode less the umask)
bool dosfs_remove_dir(std::string_view dos);

// Valid 8.3 names (upper-cased, sorted by name) of the regular files in a directory whose
// extension equals ext (case-insensitive); ext "*" lists every valid name.
// False when the directory cannot be read.
bool dosfs_list(std::string_view dos_dir, std::string_view ext, std::vector<std::string>& names);
// Subdirectory names of a directory that are valid 8.3 names, upper-cased and sorted.
bool dosfs_list_dirs(std::string_view dos_dir, std::vector<std::string>& names);
// True when name is a valid 8.3 name (1..8 name characters, optional period and 1..3
// extension characters, no second period, no path separators).
bool dosfs_is_8_3(std::string_view name);

// ---- streamed files ------------------------------------------------------------------------
// A file opened through the DOS layer. Reading handles read the existing file; writing
// handles write a temporary file that commit() renames over the target (abandon() or
// destruction without commit removes it and leaves the target as it was).
class DosFile {
 public:
  DosFile() = default;
  ~DosFile();
  DosFile(const DosFile&) = delete;
  DosFile& operator=(const DosFile&) = delete;
  DosFile(DosFile&& o) noexcept;
  DosFile& operator=(DosFile&& o) noexcept;

  bool open_read(std::string_view dos);
  // Replacement write: a temporary file beside the target, renamed by commit(); mode as
  // dosfs_write_file takes it. Fails when the target may not be replaced.
  bool open_replace(std::string_view dos, unsigned mode = DOSFS_MODE_ORDINARY);
  // A work file created exclusively (never following a planted link), mode 0600, written
  // in place; it exists until removed. Fails when the name already exists.
  bool create_work(std::string_view dos);
  // Opens an existing file for reading and writing in place (no temporary copy).
  bool open_update(std::string_view dos);

  bool is_open() const { return fd_ >= 0; }
  // Reads up to n bytes; returns the count read, 0 at end, -1 on error.
  long read(void* buf, size_t n);
  // Writes all n bytes; false on a short or failed write.
  bool write(const void* buf, size_t n);
  bool write(std::span<const uint8_t> data) { return write(data.data(), data.size()); }
  bool seek(int64_t offset);
  int64_t length() const;
  // Finishes a replacement write (fsync unless durable is false, and rename); closes
  // other handles.
  bool commit(bool durable = true);
  // Closes without committing: a replacement write leaves the target as it was.
  void abandon();

 private:
  int fd_ = -1;
  unsigned mode_ = 0600;  // the final mode of a replacement
  std::string host_;      // the target's host path
  std::string temp_;      // the temporary file of a replacement write
};
