// Pieces shared by the DOS file layer's source files; not for use outside platform/.
#pragma once
#include <sys/types.h>

#include <string>
#include <string_view>
#include <vector>

namespace dosfs_detail {

// A DOS path taken apart: its drive and the components below the drive's root, with
// "." and ".." already applied.
struct DosPath {
  char drive = 'C';
  std::vector<std::string> parts;
};

std::string ascii_upper(std::string_view s);
bool ascii_ieq(std::string_view a, std::string_view b);
void set_error(std::string* error, std::string msg);

// The host directory of a drive; nullptr when the letter is not mapped.
const std::string* drive_root(char letter);
// The current directory, taken from the process's working directory on first use.
bool current_path(DosPath& out, std::string* error);
char current_drive();

// Takes a DOS path apart; relative forms are resolved against the current directory.
bool parse(std::string_view dos, DosPath& out, std::string* error);
// "C:\A\B", components upper-cased.
std::string dos_form(const DosPath& p);
// The host path of a parsed DOS path: existing components matched case-insensitively,
// missing ones upper-cased.
std::string host_of(const DosPath& p);
// An absolute host path (normalised lexically) as a DOS path on the mapped drive whose
// root is its longest prefix.
bool host_to_dos(std::string_view host, DosPath& out, std::string* error);
// The components of an absolute host path after lexical normalisation.
std::vector<std::string> host_components(std::string_view host);
std::string host_join(const std::string& dir, std::string_view name);
// The name in host directory dir that a DOS name stands for: the name as typed, else its
// upper-case form, else the first case-insensitive match in byte order. False when none.
bool match_entry(const std::string& dir, std::string_view name, std::string& found);

// Forgets the current directory (the drive map changed).
void forget_current_dir();

// ---- replacing files (dosfs_replace.cpp) ----
// A host path's directory and last component.
void split_host(const std::string& host, std::string& dir, std::string& name);
// The mode a file replacing host gets (mode as dosfs_write_file takes it); false when
// host may not be replaced: it is not a regular file, or it is read-only.
bool replace_mode(const std::string& host, unsigned mode, mode_t& final_mode);
// Creates ".~<name>.XXXXXX" in dir, exclusively, mode 0600, open for reading and
// writing; -1 when it cannot be created.
int create_temp(const std::string& dir, const std::string& name, std::string& temp);
// Renames temp over host and removes the temporaries of host that a killed run left;
// false (temp removed) when the rename fails.
bool put_in_place(const std::string& temp, const std::string& host, bool durable = true);

}  // namespace dosfs_detail
